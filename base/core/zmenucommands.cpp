#include "base/core/zmenucommands.h"

#include <QPointer>
#include <algorithm>

#include "base/core/zmessages.h"
#include "base/core/zmessageids.h"
#include "base/core/zorvanecategory.h"

namespace {

ZMenuEntry entryOf(int menu, int id, const char *text)
{
    ZMenuEntry entry;
    entry.menu = menu;
    entry.id = id;
    entry.text = text;
    return entry;
}

} // namespace

ZMenuEntry ZMenuEntry::action(int menu, int id, const char *text, std::function<void()> trigger)
{
    ZMenuEntry entry = entryOf(menu, id, text);
    entry.trigger = std::move(trigger);
    return entry;
}

ZMenuEntry ZMenuEntry::message(int menu, int id, const char *text)
{
    ZMenuEntry entry = entryOf(menu, id, text);
    entry.sent = true;
    return entry;
}

ZMenuEntry ZMenuEntry::submenuOf(int menu, int id, const char *text)
{
    ZMenuEntry entry = entryOf(menu, id, text);
    entry.submenu = true;
    return entry;
}

ZMenuEntry ZMenuEntry::separator(int menu, int parent)
{
    ZMenuEntry entry;
    entry.menu = menu;
    entry.parent = parent;
    return entry;
}

ZMenuEntry ZMenuEntry::under(int parentId) const
{
    ZMenuEntry entry(*this);
    entry.parent = parentId;
    return entry;
}

ZMenuEntry ZMenuEntry::shortcut(const char *keyText) const
{
    ZMenuEntry entry(*this);
    entry.key = keyText;
    return entry;
}

ZMenuEntry ZMenuEntry::shortcutBoundElsewhere(const char *keyText) const
{
    ZMenuEntry entry = shortcut(keyText);
    entry.keyElsewhere = true;
    return entry;
}

ZMenuEntry ZMenuEntry::shortcutOfWindow(const char *keyText) const
{
    ZMenuEntry entry = shortcutBoundElsewhere(keyText);
    entry.keyOfWindow = true;
    return entry;
}

ZMenuEntry ZMenuEntry::withPicture(const char *name) const
{
    ZMenuEntry entry(*this);
    entry.picture = name;
    return entry;
}

ZMenuEntry ZMenuEntry::withCheck(Rule rule) const
{
    ZMenuEntry entry(*this);
    entry.checkable = true;
    entry.checked = std::move(rule);
    return entry;
}

ZMenuEntry ZMenuEntry::enabledWhen(Rule rule) const
{
    ZMenuEntry entry(*this);
    entry.enabled = std::move(rule);
    return entry;
}

ZMenuEntry ZMenuEntry::shownWhen(Rule rule) const
{
    ZMenuEntry entry(*this);
    entry.visible = std::move(rule);
    return entry;
}

ZMenuEntry ZMenuEntry::withText(std::function<QString()> text) const
{
    ZMenuEntry entry(*this);
    entry.textOf = std::move(text);
    return entry;
}

ZMenuEntry ZMenuEntry::onBackupHostToo() const
{
    ZMenuEntry entry(*this);
    entry.backupHost = true;
    return entry;
}

namespace ZMenuCommands {
namespace {

// The rows of one declare call.
struct Block
{
    QPointer<QObject> owner;
    bool owned = false;
    int after = 0;
    std::vector<ZMenuEntry> rows;
    std::vector<bool> keyBound;

    bool alive() const { return !owned || owner; }
};

// Main thread only.
std::vector<Block> &blocks()
{
    static std::vector<Block> table;
    return table;
}

QStringList &refusalLog()
{
    static QStringList log;
    return log;
}

KeyBinder &keyBinder()
{
    static KeyBinder binder;
    return binder;
}

void dropGone()
{
    std::vector<Block> &table = blocks();
    table.erase(std::remove_if(table.begin(), table.end(), [](const Block &block) { return !block.alive(); }),
                table.end());
}

const ZMenuEntry *liveRow(int id)
{
    for (const Block &block : blocks()) {
        if (!block.alive())
            continue;
        for (const ZMenuEntry &row : block.rows) {
            if (row.id == id)
                return &row;
        }
    }
    return nullptr;
}

bool ownsKey(const ZMenuEntry &row)
{
    return row.key && *row.key && !row.keyElsewhere && (row.trigger || row.sent);
}

bool keyTaken(const char *key)
{
    for (const Block &block : blocks()) {
        if (!block.alive())
            continue;
        for (const ZMenuEntry &row : block.rows) {
            if (ownsKey(row) && qstrcmp(row.key, key) == 0)
                return true;
        }
    }
    return false;
}

// The refusal of a row, or null when it may be declared.
const char *refusalOf(const ZMenuEntry &row, const std::vector<ZMenuEntry> &earlier)
{
    const auto sameId = [&row](const ZMenuEntry &other) { return other.id == row.id; };
    if (row.id != 0 && (liveRow(row.id) || std::any_of(earlier.begin(), earlier.end(), sameId)))
        return "菜单项重复声明";
    if (row.id != 0 && !row.submenu && !row.trigger && !row.sent)
        return "菜单项没有命令";
    if (ownsKey(row)) {
        const auto sameKey = [&row](const ZMenuEntry &other) { return ownsKey(other) && qstrcmp(other.key, row.key) == 0; };
        if (keyTaken(row.key) || std::any_of(earlier.begin(), earlier.end(), sameKey))
            return "快捷键重复绑定";
    }
    return nullptr;
}

// A trigger that does nothing once its owner is gone.
std::function<void()> guarded(const Block &block, const std::function<void()> &trigger)
{
    if (!block.owned || !trigger)
        return trigger;
    QPointer<QObject> owner = block.owner;
    return [owner, trigger] {
        if (owner)
            trigger();
    };
}

void bindKeys(Block &block)
{
    const KeyBinder &binder = keyBinder();
    if (!binder)
        return;
    for (size_t i = 0; i < block.rows.size(); ++i) {
        const ZMenuEntry &row = block.rows[i];
        if (block.keyBound[i] || !ownsKey(row))
            continue;
        block.keyBound[i] = true;
        const int id = row.id;
        const std::function<void()> run = row.trigger ? row.trigger : [id] { broadcast(id); };
        if (!binder(QString::fromLatin1(row.key), block.owned ? block.owner.data() : nullptr, run)) {
            qCWarning(zorvaneCategory()) << "快捷键已被占用" << row.key << row.id;
            refusalLog() << QStringLiteral("快捷键已被占用 %1 %2").arg(row.id).arg(QString::fromLatin1(row.key));
        }
    }
}

} // namespace

bool declare(QObject *owner, const std::vector<ZMenuEntry> &rows, int after)
{
    dropGone();
    Block block;
    block.owner = owner;
    block.owned = owner != nullptr;
    block.after = after;
    bool all = true;
    for (const ZMenuEntry &row : rows) {
        if (const char *refusal = refusalOf(row, block.rows)) {
            qCWarning(zorvaneCategory()) << refusal << row.id << row.text << row.key;
            refusalLog() << QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(refusal)).arg(row.id).arg(QString::fromUtf8(row.text));
            all = false;
            continue;
        }
        block.rows.push_back(row);
        block.rows.back().trigger = guarded(block, row.trigger);
    }
    block.keyBound.assign(block.rows.size(), false);
    if (block.rows.empty())
        return all;
    blocks().push_back(std::move(block));
    bindKeys(blocks().back());
    return all;
}

QStringList refusals()
{
    return refusalLog();
}

void refuse(const char *reason, int id, const QString &text)
{
    qCWarning(zorvaneCategory()) << reason << id << text;
    refusalLog() << QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(reason)).arg(id).arg(text);
}

std::vector<ZMenuEntry> rowsOf(int menu)
{
    dropGone();
    struct Run
    {
        int after;
        std::vector<ZMenuEntry> rows;
    };
    std::vector<Run> anchored;
    std::vector<ZMenuEntry> shown;
    for (const Block &block : blocks()) {
        Run run{block.after, {}};
        for (const ZMenuEntry &row : block.rows) {
            if (row.menu == menu)
                run.rows.push_back(row);
        }
        if (run.rows.empty())
            continue;
        if (run.after == 0)
            shown.insert(shown.end(), run.rows.begin(), run.rows.end());
        else
            anchored.push_back(std::move(run));
    }
    // Each anchored run after its entry, as soon as that entry is placed
    for (bool placed = true; placed && !anchored.empty();) {
        placed = false;
        for (auto run = anchored.begin(); run != anchored.end(); ++run) {
            const auto anchor = std::find_if(shown.begin(), shown.end(),
                                             [&run](const ZMenuEntry &row) { return row.id == run->after; });
            if (anchor == shown.end())
                continue;
            shown.insert(anchor + 1, run->rows.begin(), run->rows.end());
            anchored.erase(run);
            placed = true;
            break;
        }
    }
    for (const Run &run : anchored)
        shown.insert(shown.end(), run.rows.begin(), run.rows.end());
    return shown;
}

bool hasCommand(int id)
{
    const ZMenuEntry *row = liveRow(id);
    return row && row->trigger;
}

std::function<void()> handlerOf(int id)
{
    const ZMenuEntry *row = liveRow(id);
    return row ? row->trigger : std::function<void()>();
}

void execCommand(int id)
{
    const std::function<void()> handler = handlerOf(id);
    if (handler)
        handler();
    else
        broadcast(id);
}

const ZMenuEntry *rowOf(const std::vector<ZMenuEntry> &rows, int id)
{
    for (const ZMenuEntry &row : rows) {
        if (row.id == id && id != 0)
            return &row;
    }
    return nullptr;
}

bool runRow(const std::vector<ZMenuEntry> &rows, int id)
{
    for (const ZMenuEntry &row : rows) {
        if (row.id == id && id != 0 && row.trigger) {
            row.trigger();
            return true;
        }
    }
    return false;
}

void broadcast(int id)
{
    zmsg::post<ZMsg::MenuCommand>(nullptr, id, false);
}

void installKeyBinder(const KeyBinder &binder)
{
    keyBinder() = binder;
    dropGone();
    for (Block &block : blocks()) {
        block.keyBound.assign(block.rows.size(), false);
        bindKeys(block);
    }
}
} // namespace ZMenuCommands
