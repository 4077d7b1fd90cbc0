#pragma once

#include "BannerPreview.h"
#include "ImageShot.h"
#include "Prompts.h"
#include "main.h"

#include <QApplication>
#include <QTemporaryDir>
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
        SetApplicationTitle(QStringLiteral("ヘッダー画像切取補助ツール Sorakumo 6号"));
        SetMessageBoxHook([this](const TMessageRequest& request) {
            Boxes.push_back(request);
            if (Answers.empty())
                return request.YesNo ? TModalResult::Yes : TModalResult::OK;
            TModalResult answer = Answers.front();
            Answers.erase(Answers.begin());
            return answer;
        });
        TForm1::SetSettingsFileName(SettingsDir.filePath(QStringLiteral("bannercut.ini")));
        form1 = std::make_unique<TForm1>();
        form2 = std::make_unique<TForm2>();
        form3 = std::make_unique<TForm3>();
        form1->RestoreSettings();
        form1->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        form3.reset();
        form2.reset();
        form1.reset();
        SetMessageBoxHook({});
    }

    // Every test has a settings file of its own, which starts out missing.
    QTemporaryDir SettingsDir;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm3> form3;
    std::vector<TMessageRequest> Boxes;
    std::vector<TModalResult> Answers;
};
