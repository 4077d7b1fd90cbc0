#include "gui/dialogs/Prompts.h"
#include "gui/support/ErrorDisplay.h"

#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

namespace {

struct ConfirmCase {
    const char* name;
    bool noAsk;
    bool reverse;
    std::optional<TModalResult> answer; // empty: no box may be shown
    bool declined;
};

class PromptTest : public ::testing::TestWithParam<ConfirmCase> {
protected:
    void TearDown() override { SetMessageBoxHook({}); }
};

TEST_P(PromptTest, ConfirmDeclinedTruthTable)
{
    const ConfirmCase& c = GetParam();
    int shown = 0;
    TMessageRequest seen;
    SetMessageBoxHook([&](const TMessageRequest& request) {
        ++shown;
        seen = request;
        return c.answer.value_or(TModalResult::Yes);
    });
    EXPECT_EQ(ConfirmDeclined(QStringLiteral("続けますか？"), c.noAsk, false, c.reverse),
              c.declined);
    EXPECT_EQ(shown, c.answer ? 1 : 0);
    if (shown) {
        EXPECT_EQ(seen.Kind, TMessageKind::Confirmation);
        EXPECT_EQ(seen.Title, QStringLiteral("確認"));
        EXPECT_TRUE(seen.YesNo);
        EXPECT_FALSE(seen.DefaultNo);
        EXPECT_EQ(seen.Text, QStringLiteral("続けますか？"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PromptTest,
    ::testing::Values(ConfirmCase{"Yes", false, false, TModalResult::Yes, false},
                      ConfirmCase{"No", false, false, TModalResult::No, true},
                      ConfirmCase{"Closed", false, false, TModalResult::Cancel, true},
                      ConfirmCase{"ReverseYes", false, true, TModalResult::Yes, true},
                      ConfirmCase{"ReverseNo", false, true, TModalResult::No, false},
                      ConfirmCase{"ReverseClosed", false, true, TModalResult::Cancel, false},
                      ConfirmCase{"NoAsk", true, false, std::nullopt, false},
                      ConfirmCase{"NoAskReverse", true, true, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Prompts, ConfirmDefaultNoFocusesNo)
{
    TMessageRequest seen;
    SetMessageBoxHook([&](const TMessageRequest& request) {
        seen = request;
        return TModalResult::No;
    });
    EXPECT_EQ(ConfirmDefaultNo(QStringLiteral("消しますか？")), TModalResult::No);
    EXPECT_TRUE(seen.DefaultNo);
    EXPECT_TRUE(ConfirmDeclined(QStringLiteral("消しますか？"), false, true, false));
    SetMessageBoxHook({});
}

TEST(Prompts, ShowErrorUnlessShowsOnlyOnFalse)
{
    std::vector<TMessageRequest> boxes;
    SetMessageBoxHook([&](const TMessageRequest& request) {
        boxes.push_back(request);
        return TModalResult::OK;
    });
    EXPECT_TRUE(ShowErrorUnless(QStringLiteral("見えない"), true));
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(ShowErrorUnless(QStringLiteral("ファイルは１つだけドロップしてください"), false));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Kind, TMessageKind::Error);
    EXPECT_EQ(boxes[0].Title, QStringLiteral("エラー"));
    EXPECT_FALSE(boxes[0].YesNo);
    SetMessageBoxHook({});
}

TEST(ErrorDisplay, ExceptionFromAClickedHandlerIsShownAndTheButtonStillWorks)
{
    std::vector<QString> errors;
    SetMessageBoxHook([&](const TMessageRequest& request) {
        if (request.Kind == TMessageKind::Error)
            errors.push_back(request.Text);
        return TModalResult::OK;
    });
    QToolButton button;
    int calls = 0;
    QObject::connect(&button, &QToolButton::clicked, &button, [&] {
        Guarded([&] {
            if (++calls == 1)
                throw std::runtime_error("壊れたファイルです");
        });
    });
    button.click();
    button.click();
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], QStringLiteral("壊れたファイルです"));
    SetMessageBoxHook({});
}

} // namespace
