#pragma once

#include <QImage>
#include <QPointer>

#include "model/media/st_subtitlemediastru.h"
#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QButtonGroup;
class QComboBox;
class QFontComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTextEdit;
class ZComboBox;
class ZSubtitleMediaItem;
class ZTextImageMaker;
namespace ZUILIB {
class ZColorSelectBtn;
class ZToolButton;
} // namespace ZUILIB

// Dialog content of a subtitle (scrolling text): text, font, colours, alignment, output area,
// scrolling and horizontal fold over a live preview that scrolls as the item will, with the
// text's size and the graphics card's limits shown under the text. It edits its own copy of the
// record. Without an item it proposes a new subtitle under a new resource id (type 0x10, 40 pt).
// GUI thread only.
class ZV_EXPORT ZSubtitle : public ZDialogContentBase
{
    Q_OBJECT

public:
    // Largest preview picture, in pixels (3840 x 3840); beyond it only the font style is shown.
    static constexpr qint64 PreviewPixels = qint64(3840) * 3840;

    explicit ZSubtitle(QWidget *parent = nullptr);
    ~ZSubtitle() override;

    // The subtitle item to edit (ZSubtitleMediaItem), or null for a new subtitle: fills the
    // controls, renders the preview, then connects the handlers.
    void setParam(void *param) override;
    // st_SubtitleMediaStru out: the whole edited record.
    void getParam(void *result) override;
    // With an item and a text that is not blank: posts the setting for the item; the dialog
    // stays open.
    void onApply() override;

    // The record as edited so far.
    const st_SubtitleMediaStru &record() const { return m_record; }
    QTextEdit *textEdit() const { return m_text; }
    ZComboBox *fontSizeBox() const { return m_fontSize; }
    QLabel *infoLabel() const { return m_info; }
    QLabel *warningLabel() const { return m_warning; }
    QLabel *previewLabel() const { return m_previewLabel; }
    // Whether the preview shows only the font sample (the text or area is too large).
    bool isTooLarge() const { return m_tooLarge; }
    // The preview picture (the maker's frame scaled into the label).
    const QImage &previewImage() const { return m_preview; }
    ZTextImageMaker *maker() const { return m_maker; }
    // Measures the text, hands the record to the maker (re-rendering with rebuild), updates the
    // size hint and the warning, repaints the preview.
    void refreshPreview(bool rebuild);

public slots:
    // The colour buttons pick their colour; the style buttons set the font's flag.
    void textPropertyChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void buildForm();
    void connectHandlers();
    // The text's bounding size in the record's font (line breaks kept, no wrap).
    QSize measureText() const;
    // In automatic display mode, the area takes the text's size.
    void updateTextSize();
    void renderPreview();
    void paintPreview();
    // The typed size applied (below 10 becomes 10).
    void applyFontSize();
    void restartScrollTimer();

    st_SubtitleMediaStru m_record;
    QPointer<ZSubtitleMediaItem> m_item;
    ZTextImageMaker *m_maker = nullptr;
    QImage m_preview;
    QImage m_checkerboard;
    bool m_tooLarge = false;
    int m_timer = 0;

    QFontComboBox *m_fontBox = nullptr;
    ZComboBox *m_fontSize = nullptr;
    ZUILIB::ZColorSelectBtn *m_frontColor = nullptr;
    ZUILIB::ZColorSelectBtn *m_backColor = nullptr;
    ZUILIB::ZToolButton *m_bold = nullptr;
    ZUILIB::ZToolButton *m_italic = nullptr;
    ZUILIB::ZToolButton *m_underline = nullptr;
    QButtonGroup *m_hAlign = nullptr;
    QButtonGroup *m_vAlign = nullptr;
    QComboBox *m_scrollMode = nullptr;
    QLabel *m_scrollSpeedLabel = nullptr;
    QComboBox *m_scrollSpeed = nullptr;
    QComboBox *m_displayMode = nullptr;
    QFrame *m_fixedSize = nullptr;
    QLineEdit *m_width = nullptr;
    QLineEdit *m_height = nullptr;
    QLineEdit *m_space = nullptr;
    ZUILIB::ZToolButton *m_fold = nullptr;
    QLineEdit *m_foldSize = nullptr;
    QTextEdit *m_text = nullptr;
    QLabel *m_info = nullptr;
    QLabel *m_warning = nullptr;
    QLabel *m_previewLabel = nullptr;
};
