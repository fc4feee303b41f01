/*
 * Drives the results screen from opening to payout, with a sweeping multiplier pointer and a fake
 * advertisement service. A typical test opens the panel with a total, locks a multiplier cell,
 * confirms, answers the advertisement and steps frames until the payout callback fires. That
 * callback appends to `paid`, so the list shows both the amounts and how often payment happened.
 * The fixture leaves the panel hidden, and the confirm control is offered once a cell is locked,
 * or at once when the panel has no pointer.
 */
#include "GameFixture.h"
#include "UiBuilders.h"

#include "TestServices.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Analytics/EventSender.h"
#include "game/UI/MultiplierPointerController.h"
#include "game/UI/ResultsPanel.h"
#include "game/UI/RewardedVideo.h"

#include <limits>

namespace {

using namespace Tumblewick;

// The screen of UiBuilders.h; frames are 1/16 s of real time.
class ResultsPanelTest : public game_tests::SavedGameTest {
protected:
    ResultsPanelTest() : analytics(dir.Path()) {
        world->BeginBatch();
        engine::GameObject::Create("EventSender")->AddComponent<EventSender>();
        screen = game_tests::ResultsScreen::Build();
        world->EndBatch();
        root = screen.root;
        totalPanel = screen.totalPanel;
        confirmRoot = screen.confirmRoot;
        totalText = screen.totalText;
        parts = screen.parts;
        confirm = screen.confirm;
        close = screen.close;
        pointer = screen.pointer;
        panel = screen.panel;
        panel->Hide();
    }
    ~ResultsPanelTest() override { Stop(); }

    void Frames(int count) { world->StepFrames(count, 0.0625); }
    void Open(int32_t total) {
        panel->Show(total, [this](int32_t payout) { paid.push_back(payout); });
    }
    // Stops the pointer on cell `index` (0, 1 or 2) after letting it sweep there.
    void LockCell(int index) {
        // One cell takes 10 frames, or 0.625 s: cell 0 needs no wait and cell 2 needs 1.25 s. The
        // count starts from where the pointer stands at opening, so call this straight after Open.
        Frames(index * 10);
        pointer->HandleStopClicked();
    }
    bool ConfirmOffered() const {
        return confirmRoot->gameObject().activeSelf() && confirm->IsInteractable();
    }

    game_tests::SharedAnalytics analytics;
    game_tests::FakeRewardedAds ads;
    game_tests::ResultsScreen screen;
    engine::RectTransform* root = nullptr;
    engine::RectTransform* totalPanel = nullptr;
    engine::RectTransform* confirmRoot = nullptr;
    engine::Text* totalText = nullptr;
    std::vector<engine::Text*> parts;
    engine::Button* confirm = nullptr;
    engine::Button* close = nullptr;
    MultiplierPointerController* pointer = nullptr;
    ResultsPanel* panel = nullptr;
    std::vector<int32_t> paid;
};

TEST_F(ResultsPanelTest, NumbersAreGroupedBySpaces) {
    struct Case {
        int32_t amount;
        const char* text;
    };
    // The smallest int32_t has no positive counterpart in 32 bits, so it catches a formatter that
    // simply negates the amount. 1234567 shows that groups are counted from the right.
    for (const Case c : {Case{0, "0"}, Case{999, "999"}, Case{1234567, "1 234 567"}, Case{-1500, "-1 500"},
                         Case{std::numeric_limits<int32_t>::min(), "-2 147 483 648"}})
        EXPECT_EQ(ResultsPanel::FormatTotalValue(c.amount), c.text);
}

TEST_F(ResultsPanelTest, ShowWritesTheTotalAndTheBonesAndMarksTheFirstFinishOnce) {
    Open(1200);
    EXPECT_TRUE(root->gameObject().activeSelf());
    EXPECT_EQ(totalText->text(), "RESULT: 1 200");
    EXPECT_EQ(parts[0]->text(), "x0");
    const BoneAmounts results{{BoneType::Skull, 1200}, {BoneType::LegBone, 70}};
    panel->SetPartResults(&results);
    EXPECT_EQ(parts[0]->text(), "x1 200");
    EXPECT_EQ(parts[1]->text(), "x0"); // a kind the map lacks
    EXPECT_EQ(parts[3]->text(), "x70");
    EXPECT_TRUE(save->TechnicalData->FirstFinishDone());
    EXPECT_NE(StoredText("TechnicalData").find("\"FirstFinishDone\":true"), std::string::npos);
    EXPECT_FALSE(ConfirmOffered()); // the pointer sweeps first
    EXPECT_TRUE(pointer->_stopButton->gameObject().activeSelf());

    panel->Hide();
    Open(5);
    EXPECT_EQ(analytics.Count("{\"First finish\": done}"), 1);
}

TEST_F(ResultsPanelTest, SuccessfulAdvertisementPaysTheMultipliedTotalAfterTheBounceAndDelay) {
    Open(1000);
    LockCell(1); // x3
    EXPECT_TRUE(ConfirmOffered());
    EXPECT_FALSE(pointer->_stopButton->gameObject().activeSelf());
    confirm->Press();
    confirm->Press(); // hidden and not interactable: one request only
    // The direct call goes past the button, so the panel itself has to refuse a second request
    // while one is pending.
    panel->OnConfirmClicked();
    EXPECT_EQ(ads.placements, std::vector<std::string>{"result_multiplier"});
    EXPECT_TRUE(panel->AwaitingAd());
    EXPECT_FALSE(ConfirmOffered());

    Frames(2);
    ads.Answer(true);
    EXPECT_EQ(totalText->text(), "RESULT: 3 000");
    Frames(1);
    EXPECT_GT(totalPanel->localScale().x, 1.0f); // bouncing
    Frames(6);                                   // the bounce takes 0.35 s
    EXPECT_FLOAT_EQ(totalPanel->localScale().x, 1.0f);
    // The delay starts after the bounce, not at the answer: 51 frames, 3.1875 s, have passed since
    // the answer and nothing is paid. Six more make 3.5625 s, beyond 0.35 s + 3 s = 3.35 s.
    Frames(44); // 2.75 s of the 3 s delay
    EXPECT_TRUE(paid.empty());
    Frames(6);
    EXPECT_EQ(paid, std::vector<int32_t>{3000});
    Frames(80);
    EXPECT_EQ(paid.size(), 1u);
}

TEST_F(ResultsPanelTest, CloseDuringTheConfirmationPaysTheMultipliedTotalOnceAndAtOnce) {
    // 2 000 000 000 x 3 is 6 000 000 000, too large for int32_t, so the total is held at 2 147 483
    // 647 instead of wrapping.
    Open(2000000000);
    LockCell(1); // x3 saturates
    panel->OnConfirmClicked();
    ads.Answer(true);
    // Three frames are 0.1875 s, still inside the 0.35 s bounce. Closing must pay now and also
    // cancel the delayed payment, which the next 5 s check.
    Frames(3);
    close->Press();
    EXPECT_EQ(paid, std::vector<int32_t>{2147483647});
    Frames(80);
    EXPECT_EQ(paid.size(), 1u);
}

TEST_F(ResultsPanelTest, FailedOrRefusedAdvertisementsOfferTheControlAgain) {
    Open(100);
    LockCell(0); // x2
    panel->OnConfirmClicked();
    ads.Answer(false);
    EXPECT_TRUE(ConfirmOffered());
    EXPECT_FALSE(panel->AwaitingAd());

    ads.refuse = true;
    // No answer follows a refusal, so the control has to be back by the time this call returns.
    panel->OnConfirmClicked();
    EXPECT_TRUE(ConfirmOffered());

    RewardedVideo::SetProvider({}); // no ad facade at all: "not shown", with a warning
    engine::LogCapture log;
    panel->OnConfirmClicked();
    EXPECT_TRUE(ConfirmOffered());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "rewarded video 'result_multiplier' not shown"), 1);
    close->Press();
    EXPECT_EQ(paid, std::vector<int32_t>{100});
}

TEST_F(ResultsPanelTest, LateOrStaleAdvertisementResultsAreIgnored) {
    Open(100);
    LockCell(0);
    panel->OnConfirmClicked();
    close->Press(); // pays the plain total while the advertisement is still up
    ads.Answer(true);
    Frames(80);
    EXPECT_EQ(paid, std::vector<int32_t>{100});

    Open(200); // a new showing; the old request's second answer must not count for it
    LockCell(0);
    panel->OnConfirmClicked();
    // Index 0 is the first showing's request, index 1 the second's. This answer arrives while the
    // new request is waiting, so the panel must tell requests apart, not just check that it awaits
    // one. The right answer then pays 200 x 2 = 400.
    ads.Answer(true, 0);
    Frames(80);
    EXPECT_EQ(paid, std::vector<int32_t>{100});
    ads.Answer(true, 1);
    Frames(80);
    EXPECT_EQ(paid, (std::vector<int32_t>{100, 400}));
}

TEST_F(ResultsPanelTest, CellOfOneStillAsksForTheAdvertisementAndPaysThePlainTotal) {
    Open(700);
    LockCell(2);
    panel->OnConfirmClicked();
    ads.Answer(true);
    Frames(80);
    EXPECT_EQ(paid, std::vector<int32_t>{700});
}

TEST_F(ResultsPanelTest, WithoutPointerTheConfirmControlIsOfferedAtOnce) {
    // Cleared before Open, because the panel decides on showing whether to wait for a sweep. With
    // no cell to lock the multiplier counts as 1, so 40 is paid as 40.
    panel->_pointerController = nullptr;
    Open(40);
    EXPECT_TRUE(ConfirmOffered());
    panel->OnConfirmClicked();
    ads.Answer(true);
    Frames(80);
    EXPECT_EQ(paid, std::vector<int32_t>{40});
}

TEST_F(ResultsPanelTest, MissingSaveLayerOrAnalyticsAreLoggedAndTheScreenStillOpens) {
    engine::LogCapture log;
    // The EventSender goes first, on its own, so that the save can still show that the flag is set
    // even when the event cannot be sent.
    engine::Destroy(EventSender::Instance());
    Open(10);
    EXPECT_TRUE(save->TechnicalData->FirstFinishDone());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "No EventSender"), 1);
    panel->Hide();
    engine::Destroy(save);
    Open(20);
    EXPECT_TRUE(root->gameObject().activeSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "No save layer"), 1);
}

} // namespace
