#pragma once

#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include "model/media/browserparams.h"
#include "kinds/bridge/zpagesegment.h"

class QComboBox;
class QFrame;
class QLabel;
class QTimer;
class TabWidget;
class UrlLineEdit;
class WebView;
namespace ZUILIB {
class ZToolButton;
}

// PageHost's one window: the tabs of the pages, the controls to edit them, and every frame of the
// current page written into the shared segment of two buffers. Shown off screen to play, on
// screen to edit. Main thread.
class PageHost : public QWidget
{
    Q_OBJECT

public:
    // The frame segment's layout, the one the web page item reads
    static constexpr int MaxWidth = ZPageSegment::MaxWidth;
    static constexpr int MaxHeight = ZPageSegment::MaxHeight;
    static constexpr int HeaderBytes = ZPageSegment::HeaderBytes;
    static constexpr qint64 BufferBytes = ZPageSegment::BufferBytes;
    static constexpr qint64 SegmentBytes = ZPageSegment::SegmentBytes;
    // Where the window stands in play mode.
    static constexpr int HiddenPosition = -99999;
    // A finished load's snapshot is tried SnapshotDelayMs after the load (the page before may
    // still show at the load), then again every SnapshotRetryMs while the frame shows only the
    // unpainted view, up to SnapshotLimitMs after the load.
    static constexpr int SnapshotDelayMs = 500;
    static constexpr int SnapshotRetryMs = 100;
    static constexpr int SnapshotLimitMs = 5000;
    // How often the window raises itself while the operator edits in it.
    static constexpr int KeepRaisedMs = 300;

    explicit PageHost(const BrowserParams &params, QWidget *parent = nullptr);
    ~PageHost() override;

    void applyParams(const BrowserParams &params);
    // Always hidden and key "default".
    BrowserParams collectParams() const;
    void setSettingVisible(bool visible);
    // The current view's; true without one.
    bool isMuted() const;
    void setMuted(bool muted);
    QString pageTitle() const;
    QString currentUrl() const;
    void loadUrl(const QUrl &url);
    QSize pageSize() const;
    void writeWholeImage();
    // Whether the segment was made or joined.
    bool hasSegment() const { return m_segment.isAttached(); }
    // The buffer the segment's writer wrote last.
    int currentBuffer() const { return m_segment.currentBuffer(); }

    // A changed region at (x, y) of the page through the segment's region writer.
    void writePartialImage(int x, int y, const QImage &image);

    TabWidget *tabWidget() const { return m_tabs; }
    UrlLineEdit *urlEdit() const { return m_urlEdit; }
    QComboBox *sizeChoice() const { return m_sizes; }
    QStringList completerList() const { return m_completerList; }

signals:
    void loadFinished(bool ok, QImage image);
    void iconChanged(QIcon icon);
    void settingDone();

public slots:
    void lineEditReturnPressed();
    void vebViewChanged(const QUrl &url);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void wire();
    void pageSizeChanged(const QString &text);
    // Makes (or joins) the segment and writes the first frame into buffer 0.
    void createFrameSegment();
    // The current view drawn as a whole frame; holdLock keeps the segment's lock over the draw.
    void writeWholeFrame(bool holdLock);
    // Whether the frames are read in place (the view kind 2).
    bool directFrames() const;
    // A load finished: its snapshot waits for the engine's paint.
    void startSnapshot(bool ok);
    // Takes the pending snapshot unless the frame shows only the unpainted view.
    void trySnapshot();
    // Whether the frame is one colour: none drawn, the engine's blank white or the view's own background.
    static bool isUnpainted(const QImage &image, QRgb background);

    BrowserParams m_initial;
    QStringList m_completerList;
    ZPageSegment m_segment;
    bool m_muted = false;
    bool m_wired = false;
    QPointer<WebView> m_previousView;
    QTimer *m_keepRaised;
    // The snapshot of the last finished load, until taken
    QTimer *m_snapshotRetry;
    QElapsedTimer m_snapshotSince;
    bool m_snapshotPending = false;
    bool m_snapshotOk = false;

    QFrame *m_titleBar = nullptr;
    QLabel *m_title = nullptr;
    ZUILIB::ZToolButton *m_max = nullptr;
    ZUILIB::ZToolButton *m_ok = nullptr;
    QFrame *m_header = nullptr;
    ZUILIB::ZToolButton *m_back = nullptr;
    ZUILIB::ZToolButton *m_forward = nullptr;
    ZUILIB::ZToolButton *m_reload = nullptr;
    UrlLineEdit *m_urlEdit = nullptr;
    QLabel *m_sizeLabel = nullptr;
    QComboBox *m_sizes = nullptr;
    QComboBox *m_defaultMode = nullptr;
    TabWidget *m_tabs = nullptr;
};
