#pragma once

#include "core/BannerStore.h"
#include "gui/dialogs/Prompts.h"
#include "gui/mainwindow/BannerCommands.h"
#include "gui/mainwindow/EditRecorder.h"
#include "gui/mainwindow/Form1.h"
#include "gui/mainwindow/FrameController.h"
#include "gui/mainwindow/ZoomController.h"
#include "gui/support/Texts.h"
#include "gui/windows/Form2.h"
#include "gui/windows/Form3.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// The program's windows, created as the entry creates them, with every message box
// answered by the fixture: each box is recorded, and the next queued answer is given
// (Yes when none is queued).
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallAnswers();
        SettingsFile = SettingsDir.filePath(QStringLiteral("bannercut.ini"));
        StartWindows();
    }

    void TearDown() override
    {
        // A button QTest still holds is pressed in every later test of the process.
        EXPECT_EQ(QTestPrivate::qtestMouseButtons, Qt::NoButton) << "a mouse button left held";
        StopWindows();
        TForm1::SetSettingsFileName({});
        SetMessageBoxHook({});
    }

    void InstallAnswers()
    {
        SetApplicationTitle(kApplicationTitle);
        SetMessageBoxHook([this](const TMessageRequest& request) {
            Boxes.push_back(request);
            if (Answers.empty())
                return request.YesNo ? TModalResult::Yes : TModalResult::OK;
            TModalResult answer = Answers.front();
            Answers.erase(Answers.begin());
            return answer;
        });
    }

    // Creates the windows as the entry does, restoring what SettingsFile holds: the main
    // window is given the store, the preview and the display window.
    void StartWindows()
    {
        TForm1::SetSettingsFileName(SettingsFile);
        form2 = std::make_unique<TForm2>(Store);
        form3 = std::make_unique<TForm3>();
        form1 = std::make_unique<TForm1>(Store, *form2, *form3);
        form1->RestoreSettings();
        form1->show();
        QApplication::processEvents();
    }

    // Destroys the windows in the reverse order, as at the end of the program.
    void StopWindows()
    {
        form1.reset();
        form3.reset();
        form2.reset();
    }

    // As at a new start of the program.
    void RestartWindows()
    {
        StopWindows();
        StartWindows();
    }

    // Loads the picture the way the open command does, from a bitmap file.
    void Load(const QImage& picture)
    {
        const QString path = Dir.filePath(QStringLiteral("picture.bmp"));
        ASSERT_TRUE(picture.save(path, "BMP"));
        form1->LoadPicture(path);
        ASSERT_EQ(form1->SourceBitmap().size(), picture.size());
    }

    // The texts of the error boxes shown so far.
    std::vector<QString> ErrorTexts() const
    {
        std::vector<QString> texts;
        for (const TMessageRequest& box : Boxes)
            if (box.Kind == TMessageKind::Error)
                texts.push_back(box.Text);
        return texts;
    }

    // A folder of the test's own for the files it writes.
    QTemporaryDir Dir;
    // Every test has a settings file of its own, which starts out missing.
    QTemporaryDir SettingsDir;
    QString SettingsFile;
    // The banner store of the windows; the main window empties it when it starts.
    TBannerStore Store;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm3> form3;
    std::vector<TMessageRequest> Boxes;
    std::vector<TModalResult> Answers;
};
