#pragma once

#include <QSize>
#include <QString>
#include <QVector>
#include <memory>

class ZVideoInfoDisplay;

// One task: its source, target and conversion parameters, and its state.
struct TransSingle
{
    QString srcPath;
    // Target folder; from the start of a run the output file path.
    QString objPath;
    int encode = 0;     // 0 adaptive, 1 h264, 2 h265, 3 vp9
    int quality = 1;    // constant rate factor index
    QSize size{1920, 1080};
    int fps = 30;
    int bitrate = 2048; // kbit/s
    bool keepAudio = true;
    qint64 duration = 0; // ms, from the source
    bool isFinished = false;
    bool isTransing = false;
    ZVideoInfoDisplay *display = nullptr;
    bool autoBitrate = true;
    int fpsIndex = 0;
    int sizeIndex = 0;
    bool hasThumbnail = false;
    // The output file the last started run named, until the run succeeded or it was removed
    QString runOutput;

    // Copies the parameter fields only.
    void copyParams(const TransSingle &other);
    // Takes a dialog's parameters; the output path stays while the chosen folder is its folder.
    void takeChosenParams(const TransSingle &chosen);
    // True when a parameter differs; the target compares this record's folder.
    bool differs(const TransSingle &other) const;
    // objPath when it is a folder, else the folder of the file it names.
    QString targetFolder() const;
};

using TransSinglePtr = std::shared_ptr<TransSingle>;

namespace SidekickParams {
// Common frame sizes, numbered from 1; 0 is the source size, 26 a custom size.
const QVector<QSize> &commonResolutions();
constexpr int kCustomSizeIndex = 26;
// Video codec chosen for a task: 1 h264, 2 hevc, 3 vp9. encode 0 follows the source codec name,
// else 2 above 3840 x 2160, else 1.
int chooseVideoCodec(int encode, const QString &sourceCodec, const QSize &size);
// Codec name of a choice for display.
QString codecName(int codec);
} // namespace SidekickParams
