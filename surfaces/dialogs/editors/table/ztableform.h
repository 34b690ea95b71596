#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QWidget>

#include "base/core/zglobal.h"

class QButtonGroup;
class QComboBox;
class QFontComboBox;
class QLineEdit;
class QPushButton;
class ZCheckButton;
class ZColorButton;
class ZTableModel;
class ZTableView;
namespace ZUILIB {
class ZToolButton;
}

// The editor of the table media: font, colour, alignment, row and column tools above the table
// grid; its whole state is the table bytes (tableData), which the constructor takes back.
class ZV_EXPORT ZTableForm : public QWidget
{
    Q_OBJECT

public:
    // Empty bytes: 10 rows, 8 columns, rows 30 and columns 80 pixels, white grid, black
    // background, white text. Undo recording starts once the bytes are loaded.
    explicit ZTableForm(const QByteArray &data, QWidget *parent = nullptr);
    ~ZTableForm() override;

    // The table as edited, in the table bytes' layout.
    QByteArray tableData() const;
    // The whole table as edited (the view's tableImage).
    QImage renderImage() const;
    // The picture of the bytes; builds no widget, any thread (the same picture a form of these
    // bytes renders).
    static QImage renderTable(const QByteArray &data);

    int rowCount() const;
    int columnCount() const;
    ZTableView *tableView() const { return m_view; }

    // What the load and save buttons do with the chosen path.
    void openPath(const QString &path);
    void savePath(const QString &path);

private:
    void buildControls();
    void connectControls();
    void showCurrentCell(const QModelIndex &current);
    void applyFont(const std::function<void(QFont &)> &change);
    void applyAlignment(int flag, int mask);
    void onRowCountEdited();
    void onColumnCountEdited();
    void onLoadClicked();
    void onSaveClicked();
    void onScanClicked();
    void onInsertMenuClicked(const QString &text);
    void onEraseMenuClicked(const QString &text);

    QFont m_defaultFont;
    bool m_updating = false;
    ZTableView *m_view = nullptr;
    QFontComboBox *m_font = nullptr;
    QComboBox *m_fontSize = nullptr;
    ZUILIB::ZToolButton *m_bold = nullptr;
    ZUILIB::ZToolButton *m_italic = nullptr;
    ZUILIB::ZToolButton *m_underline = nullptr;
    ZCheckButton *m_autoLine = nullptr;
    ZColorButton *m_backColor = nullptr;
    ZColorButton *m_fontColor = nullptr;
    ZColorButton *m_bordColor = nullptr;
    ZUILIB::ZToolButton *m_align[6] = {};
    QButtonGroup *m_horizontal = nullptr;
    QButtonGroup *m_vertical = nullptr;
    QLineEdit *m_rowCount = nullptr;
    QLineEdit *m_rowHeight = nullptr;
    QLineEdit *m_columnCount = nullptr;
    QLineEdit *m_columnWidth = nullptr;
    QPushButton *m_insert = nullptr;
    QPushButton *m_erase = nullptr;
    QPushButton *m_merge = nullptr;
    QPushButton *m_scan = nullptr;
    QPushButton *m_load = nullptr;
    QPushButton *m_save = nullptr;
};
