#pragma once

#include <QImage>
#include <QMap>
#include <QString>

#include "surfaces/kiosk/zdemanddata.h"
#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/core/zglobal.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class ZDemandDataHandleButton;

// The manager's full-screen dialog for the kiosk: password, background, margins, stay time, grid
// size and each cell's files, edited in a private record; saved through the stores, exported to
// and imported from ".zdt" files. Shown in a frame dialog, which it turns full screen; the frame
// is accepted after "保存并退出", or after "退出" once anything was saved. GUI thread.
class ZV_EXPORT ZDemandSettingDlg : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZDemandSettingDlg(QWidget *parent = nullptr);
    ~ZDemandSettingDlg() override;

    // The settings as both stores hold them now.
    static ZDemandData loadConfig();
    // Marks the session saved, then writes the record to both stores.
    void saveConfig(ZDemandData data);

    // Fills the controls from the record (the password field is cleared) and rebuilds the grid.
    void Update();
    // Rebuilds the grid (and, through the current cell, the file table) from the record.
    void UpdateDataLayout(ZDemandData &data);
    // Rebuilds the file table from one cell.
    void UpdateDataMediaFile(ZDemandFiles &files);
    // The cached cover of a path, or the null picture while it loads (the load is started then).
    QImage GetImage(const QString &path);
    void OnModifyFile(int row);
    void OnDeleteFile(int row);
    // The export and import buttons' commands.
    void onExport();
    void onImport();

    const ZDemandData &record() const { return data; }
    bool savedInSession = false;
    QString currentKey;

    QLineEdit *edtMgrPwd = nullptr;
    QLineEdit *edtBgImg = nullptr;
    QPushButton *btnSelectBgImg = nullptr;
    ZDemandDataHandleButton *frmBtnTop = nullptr;
    ZDemandDataHandleButton *frmBtnBottom = nullptr;
    ZDemandDataHandleButton *frmBtnLeft = nullptr;
    ZDemandDataHandleButton *frmBtnRight = nullptr;
    ZDemandDataHandleButton *frmBtnStayTime = nullptr;
    ZDemandDataHandleButton *frmBtnRow = nullptr;
    ZDemandDataHandleButton *frmBtnCol = nullptr;
    QTableWidget *tblLayout = nullptr;
    QTableWidget *tblFiles = nullptr;
    QLabel *lblPositionInfo = nullptr;
    QPushButton *btnToUp = nullptr;
    QPushButton *btnToDown = nullptr;
    QPushButton *btnAddFile = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnImport = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnSaveExit = nullptr;
    QPushButton *btnExit = nullptr;

    // Largest side a cover is decoded to; larger covers are read scaled down.
    static constexpr int kCoverWidth = 1920;
    static constexpr int kCoverHeight = 1080;
    // Covers over this many pixels a side are not read at all.
    static constexpr int kMaxCoverSide = 16384;
    // Reads a cover as the loader does: fitted into 1920 x 1080, null when it cannot be read.
    static QImage readCover(const QString &path);

signals:
    // A cover finished loading (emitted from a pool thread).
    void sigLoadFinished(const QString &path, const QImage &image);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildForm();
    void initCtlMgrPwd();
    void initCtlBgImg();
    void initCtlMargin();
    void initCtlStayTime();
    void initCtlMediaLayout();
    void initCtlMediaFile();
    void initCtlImportExport();
    void initCtlHandle();
    void onCellChanged(int row, int column, int previousRow, int previousColumn);
    void onThumbnailLoaded(const QString &path, const QImage &image);
    void onAddFile();
    void onMoveFileUp();
    void onMoveFileDown();
    void onSave();
    void onSaveAndExit();
    void onExit();
    void selectFileRow(int row);
    // Runs the file editor in a display frame; true when it was accepted.
    bool runEditor(const QString &title, const QMargins &margins, QString *thumb, QString *media);

    ZDemandData data;
    QMap<QString, QImage> thumbnails;
    QImage nullImage;
};
