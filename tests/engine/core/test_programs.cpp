// Programs through the engine's exported interfaces, one frame at a time on the manual clock:
// seeks (empty programs, superseded seeks), stops with and without the program clock, layers,
// the computed length, the loaded poll and play commands at a future execution time.

#include "enginehost.h"

#include "engine/core/izorvanefile.h"
#include "engine/core/izorvaneprogram.h"
#include "engine/core/izorvanerenderitem.h"
#include "engine/core/izorvanerendertarget.h"
#include "engine/playback/playbacktypes.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <thread>


class ProgramObject : public EngineHostTest
{
protected:
    void SetUp() override
    {
        EngineHostTest::SetUp();
        startStepped(1700000000000LL);
        ASSERT_EQ(com->CreateProgram(&program), S_OK);
        ASSERT_EQ(com->CreateRenderTarget(&canvas), S_OK);
        canvas->BindCanvas();
        canvas->SetSize(320, 240);
        // The engine takes the new objects into its lists at the next frame
        runFrames(1);
    }

    void TearDown() override
    {
        for (IZorvaneRenderItem *item : items)
            item->Release();
        for (IZorvaneFile *file : files) {
            callWithFrames([this, file] { return com->RemoveFile(file); });
            file->Release();
        }
        if (program) {
            callWithFrames([this] { return com->RemoveProgram(program); });
            program->Release();
        }
        if (canvas)
            canvas->Release();
        EngineHostTest::TearDown();
    }

    // A render item on the canvas showing source (may be null) with the play property.
    IZorvaneRenderItem *newItem(IZorvaneRenderObject *source, const PLAY_PROPERTY &property)
    {
        IZorvaneRenderItem *item = nullptr;
        EXPECT_EQ(com->CreateRenderItem(&item), S_OK);
        const PointRect box{{{0, 0}, {320, 0}, {0, 240}, {320, 240}}};
        item->SetMedia(source, &box, canvas, &box);
        item->SetPlayProperty(&property);
        items.push_back(item);
        return item;
    }

    // A file object on a small picture written into the test's folder.
    IZorvaneFile *newPictureFile()
    {
        const std::string path = QDir(folder.path()).filePath(QStringLiteral("still.png")).toStdString();
        QImage picture(32, 24, QImage::Format_ARGB32);
        picture.fill(0xff336699u);
        EXPECT_TRUE(picture.save(QString::fromStdString(path)));
        IZorvaneFile *file = nullptr;
        EXPECT_EQ(com->CreateFileW(&file), S_OK);
        EXPECT_EQ(file->OpenFile(std::u16string(path.begin(), path.end()).c_str()), S_OK);
        files.push_back(file);
        return file;
    }

    std::vector<int32_t> programStates()
    {
        std::vector<int32_t> out;
        for (const EnginePlayStatus &s : callback.statuses())
            if (s.category == PSC_PROGRAM && s.object == reinterpret_cast<intptr_t>(program))
                out.push_back(s.kind);
        return out;
    }

    // Runs frames until the program reported the state (bounded); the play-status thread
    // delivers records asynchronously.
    bool framesUntilState(int32_t state, int limit = 2000)
    {
        return framesUntil(
            [&] {
                const std::vector<int32_t> all = programStates();
                return std::find(all.begin(), all.end(), state) != all.end();
            },
            limit);
    }

    // Lets the play-status thread deliver what has been posted.
    void settle()
    {
        runFrames(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    QTemporaryDir folder;
    IZorvaneProgram *program = nullptr;
    IZorvaneRenderTarget *canvas = nullptr;
    std::vector<IZorvaneRenderItem *> items;
    std::vector<IZorvaneFile *> files;
};

TEST_F(ProgramObject, SeekOnAnEmptyProgramReportsSeekCompleteAtOnce)
{
    EXPECT_EQ(program->Seek(1000, 0), S_OK);
    ASSERT_TRUE(framesUntilState(PS_SEEK_COMPLETE));
    settle();
    EXPECT_EQ(programStates(), (std::vector<int32_t>{PS_SEEK_COMPLETE})) << "never seeking";
}

TEST_F(ProgramObject, OnlyTheLaterOfTwoQuickSeeksRuns)
{
    EXPECT_EQ(program->SetDuration(60000), S_OK);
    EXPECT_EQ(program->Seek(1000, 0), S_OK);
    EXPECT_EQ(program->Seek(7000, 0), S_OK);
    ASSERT_TRUE(framesUntilState(PS_SEEK_COMPLETE));
    settle();
    EXPECT_EQ(programStates(), (std::vector<int32_t>{PS_SEEK_COMPLETE})) << "the first seek reports nothing";
    int64_t progress = 0;
    EXPECT_EQ(program->GetProgressInfo(&progress), S_OK);
    EXPECT_EQ(progress, 7000);
}

TEST_F(ProgramObject, StopWithoutTheProgramClockReportsStopedOnly)
{
    EXPECT_EQ(program->Stop(0), S_OK);
    ASSERT_TRUE(framesUntilState(PS_STOPED));
    settle();
    EXPECT_EQ(programStates(), (std::vector<int32_t>{PS_STOPED}));
}

TEST_F(ProgramObject, SynchronousStopSeeksToTheStartThenReportsStoped)
{
    IZorvaneFile *file = newPictureFile();
    PLAY_PROPERTY p{};
    p.iPlayTimeType = 1;
    p.llDuration = 5000;
    IZorvaneRenderItem *item = newItem(file, p);
    EXPECT_EQ(program->SetSyncMode(1), S_OK);
    EXPECT_EQ(program->AddRenderItem(item), S_OK);
    EXPECT_EQ(program->Play(0), S_OK);
    ASSERT_TRUE(framesUntilState(PS_PLAYING));
    runFrames(10);
    EXPECT_EQ(program->Stop(0), S_OK);
    ASSERT_TRUE(framesUntilState(PS_STOPED));
    const std::vector<int32_t> all = programStates();
    const std::vector<int32_t> tail{PS_SEEKING, PS_SEEK_COMPLETE, PS_STOPED};
    EXPECT_NE(std::search(all.begin(), all.end(), tail.begin(), tail.end()), all.end());
    int64_t progress = -1;
    program->GetProgressInfo(&progress);
    EXPECT_EQ(progress, 0);
}

TEST_F(ProgramObject, LayersMoveInsideTheListAndUnknownItemsFail)
{
    PLAY_PROPERTY p{};
    IZorvaneRenderItem *a = newItem(nullptr, p);
    IZorvaneRenderItem *b = newItem(nullptr, p);
    IZorvaneRenderItem *c = newItem(nullptr, p);
    IZorvaneRenderItem *stranger = newItem(nullptr, p);
    for (IZorvaneRenderItem *item : {a, b, c})
        EXPECT_EQ(program->AddRenderItem(item), S_OK);
    EXPECT_EQ(program->AddRenderItem(nullptr), E_FAIL);
    auto layer = [this](IZorvaneRenderItem *item, int32_t *index) {
        return callWithFrames([this, item, index] { return program->GetRenderItemLayer(item, index); });
    };
    int32_t index = -5;
    EXPECT_EQ(layer(a, &index), S_OK);
    EXPECT_EQ(index, 0);
    // To the top; an index past the end changes nothing
    EXPECT_EQ(program->SetRenderItemLayer(a, 2), S_OK);
    EXPECT_EQ(program->SetRenderItemLayer(b, 3), S_OK);
    EXPECT_EQ(layer(a, &index), S_OK);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(layer(b, &index), S_OK);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(layer(stranger, &index), E_FAIL);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(program->DeleteRenderItem(b), S_OK);
    EXPECT_EQ(layer(b, &index), E_FAIL);
    EXPECT_EQ(layer(c, &index), S_OK);
    EXPECT_EQ(index, 0);
}

TEST_F(ProgramObject, LengthFollowsTheItemsAndAnEndlessItemHasNoEnd)
{
    IZorvaneFile *file = newPictureFile();
    PLAY_PROPERTY p{};
    p.llStartTime = 500;
    p.iPlayTimeType = 1;
    p.llDuration = 2000;
    IZorvaneRenderItem *item = newItem(file, p);
    EXPECT_EQ(program->AddRenderItem(item), S_OK);
    runFrames(3);
    int64_t duration = 0;
    EXPECT_EQ(program->GetDuration(&duration), S_OK);
    EXPECT_EQ(duration, 2500);
    p.iPlayTimeType = 0;
    item->SetPlayProperty(&p);
    runFrames(3);
    EXPECT_EQ(program->GetDuration(&duration), S_OK);
    EXPECT_EQ(duration, INT64_MAX);
    // A fixed length is kept
    EXPECT_EQ(program->SetDuration(1234), S_OK);
    runFrames(3);
    EXPECT_EQ(program->GetDuration(&duration), S_OK);
    EXPECT_EQ(duration, 1234);
}

TEST_F(ProgramObject, LoadedPollAnswersZeroThenOneOnce)
{
    int32_t loaded = -1;
    EXPECT_EQ(program->IsLoaded(&loaded), S_OK);
    EXPECT_EQ(loaded, 0);
    runFrames(1);
    EXPECT_EQ(program->IsLoaded(&loaded), S_OK);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(program->IsLoaded(&loaded), S_OK);
    EXPECT_EQ(loaded, 0) << "the next poll starts a new query";
}

TEST_F(ProgramObject, NewProgramAnswersItsLoadedPollInTheFrameThatTakesItIn)
{
    IZorvaneProgram *fresh = nullptr;
    ASSERT_EQ(com->CreateProgram(&fresh), S_OK);
    int32_t loaded = -1;
    EXPECT_EQ(fresh->IsLoaded(&loaded), S_OK);
    EXPECT_EQ(loaded, 0);
    runFrames(1);
    EXPECT_EQ(fresh->IsLoaded(&loaded), S_OK);
    EXPECT_EQ(loaded, 1) << "the query queued before the program was taken in waited a frame more";
    callWithFrames([this, fresh] { return com->RemoveProgram(fresh); });
    fresh->Release();
}

TEST_F(ProgramObject, PlayWithAFutureExecutionTimeWaitsForTheClock)
{
    runFrames(2);
    int64_t now = 0;
    ASSERT_EQ(com->GetRenderClock(&now), S_OK);
    EXPECT_EQ(program->Play(now + 500), S_OK);
    runFrames(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const std::vector<int32_t> early = programStates();
    EXPECT_EQ(std::count(early.begin(), early.end(), PS_PLAYING), 0);
    ASSERT_TRUE(framesUntilState(PS_PLAYING));
    int64_t at = 0;
    ASSERT_EQ(com->GetRenderClock(&at), S_OK);
    EXPECT_GE(at, now + 500);
}

TEST_F(ProgramObject, PlayWaitsForItsMediaToLoadAndTheMediaFollow)
{
    IZorvaneFile *file = newPictureFile();
    PLAY_PROPERTY p{};
    p.iPlayTimeType = 1;
    p.llDuration = 400;
    IZorvaneRenderItem *item = newItem(file, p);
    EXPECT_EQ(program->AddRenderItem(item), S_OK);
    EXPECT_EQ(program->Play(0), S_OK);
    ASSERT_TRUE(framesUntilState(PS_PLAYING));
    int32_t status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int i = 0; i < 2000 && status != PS_PLAY_COMPLETE && std::chrono::steady_clock::now() < deadline; ++i) {
        runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        file->GetPlayStatus(&status);
    }
    EXPECT_EQ(status, PS_PLAY_COMPLETE);
    ASSERT_TRUE(framesUntilState(PS_PLAY_COMPLETE)) << "every medium completed: the program completes";
    settle();
    const std::vector<int32_t> all = programStates();
    EXPECT_EQ(std::count(all.begin(), all.end(), PS_PLAY_COMPLETE), 1);
}
