// Gadgets of the date-time control without a window: typing into number fields, searching name
// lists, the button's press and the spin's repeat schedule, driven through a recording owner and
// timers that fire when the test says so.
#include "SECDTButtonGadget.h"
#include "SECDTListGadget.h"
#include "SECDTNumericGadget.h"
#include "SECDTSpinGadget.h"
#include "SECDTStaticGadget.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace gadget_test {

namespace {

struct Note {
    int code, id;
    long data;
    bool operator==(const Note& o) const { return code == o.code && id == o.id && data == o.data; }
};

// Joins the notes as code:data pairs in the order received, so one string comparison checks
// content, count and order. Ids are left out: testing and then setting 12 reads "6:12 7:12"
// whichever gadget sent it.
std::string Show(const std::vector<Note>& notes) {
    std::string s;
    for (const Note& n : notes)
        s += (s.empty() ? "" : " ") + std::to_string(n.code) + ":" + std::to_string(n.data);
    return s;
}

// Stands in for the control: records notifications and answers tests with a predicate.
struct Owner : SECDTGadgetOwner {
    std::vector<Note> notes;
    // Accepts everything unless a test replaces it; it is consulted for NfyTest alone.
    std::function<bool(int id, long value)> accept = [](int, long) { return true; };
    int beeps = 0, invalidations = 0, captures = 0, releases = 0;

    // The note is stored before the answer is worked out, so refused tests appear in the record
    // too. Every code other than NfyTest is answered TRUE.
    BOOL OnGadgetNotify(int code, int id, LPARAM data) override {
        notes.push_back({code, id, long(data)});
        if (code == SECDTGadget::NfyTest)
            return accept(id, long(data));
        return TRUE;
    }
    void InvalidateGadget(SECDTGadget*, BOOL) override { ++invalidations; }
    // Counts both directions separately, so a test can tell a capture that was released once from
    // one released twice or not at all.
    void SetCaptureGadget(SECDTGadget*, BOOL capture) override { capture ? ++captures : ++releases; }
    void GadgetBeep() override { ++beeps; }
    TCHAR GetPlaceholderChar() const override { return '_'; }
    COLORREF GetGadgetTextColor() const override { return 0; }
    COLORREF GetGadgetBkColor() const override { return 0xFFFFFF; }
};

// Timers the test fires by hand; each start gets a fresh id like the system's.
struct FakeTimers {
    // Maps each running timer's id to its interval. It is static because Set and Kill are static
    // functions with no object to keep state in.
    static std::map<UINT_PTR, UINT>& Live() { static std::map<UINT_PTR, UINT> m; return m; }
    // The counter is not reset between tests, so an id left over from an earlier test cannot match
    // a new timer.
    static UINT_PTR& Next() { static UINT_PTR n = 100; return n; }
    static UINT_PTR Set(UINT elapse) { UINT_PTR id = ++Next(); Live()[id] = elapse; return id; }
    static void Kill(UINT_PTR id) { Live().erase(id); }
    // Must be constructed before a gadget starts a timer, since it installs the two hooks.
    // Clearing first drops timers left by an earlier test, which would upset Interval and the size
    // checks.
    FakeTimers() {
        Live().clear();
        SECDTGadget::s_pfnSetTimer = Set;
        SECDTGadget::s_pfnKillTimer = Kill;
    }
    // The one running timer's interval, 0 when none runs.
    static UINT Interval() { return Live().empty() ? 0 : Live().begin()->second; }
    // Copies the ids before firing, because a handler may kill or start timers and so change the
    // map during the walk. A timer started by a handler waits for the next call.
    static void FireAll() {
        std::vector<UINT_PTR> ids;
        for (auto& e : Live())
            ids.push_back(e.first);
        for (UINT_PTR id : ids)
            SECDTGadget::OnTimerFired(id);
    }
};

// The cast to BYTE keeps a character above 127 from being sign-extended into a huge code.
void TypeInto(SECDTGadget& g, const char* keys) {
    for (const char* k = keys; *k; ++k)
        g.OnChar(BYTE(*k));
}

} // namespace

// In the expected notes 10:1 opens typing, 6 tests the value, 7 sets it, 10:0 ends typing and 11:0
// reports a filled field. Typing 12 into a 1-12 field waits after the 1, then the 2 gives 6:12
// 7:12 10:0 11:0. For 13 the test fails, so 7 and 11 are missing, the old 3 stays and the owner
// beeps once.
TEST(SECDTNumericGadgetTest, Typing) {
    struct Case {
        const char* what;
        int min, max, value, id;
        const char* keys;
        // The owner's range can be narrower than the gadget's own: the year gadget runs from 0 to
        // 9999, while its owner accepts 100 to 9999.
        long lo, hi; // what the owner accepts
        const char* notes;
        // The committed value, which is not the digits still pending: after a lone 7 the gadget
        // still reports 3.
        int shown, beeps;
        bool typing;
    } cases[] = {
        {"one digit of two waits", 1, 12, 3, 128, "7", 1, 12, "10:1", 3, 0, true},
        {"12 commits and completes", 1, 12, 3, 128, "12", 1, 12, "10:1 6:12 7:12 10:0 11:0", 12, 0, false},
        {"13 is refused with a beep", 1, 12, 3, 128, "13", 1, 12, "10:1 6:13 10:0", 3, 1, false},
        {"leading zero fills a place", 0, 59, 30, 4, "05", 0, 59, "10:1 6:5 7:5 10:0 11:0", 5, 0, false},
        {"zero alone waits", 0, 59, 30, 4, "0", 0, 59, "10:1", 30, 0, true},
        {"padded month typed as shown", 1, 12, 3, 128, "09", 1, 12, "10:1 6:9 7:9 10:0 11:0", 9, 0, false},
        {"a second leading zero is ignored", 1, 12, 3, 128, "00", 1, 12, "10:1", 3, 0, true},
        {"zeros then a digit", 1, 12, 3, 128, "005", 1, 12, "10:1 6:5 7:5 10:0 11:0", 5, 0, false},
        {"zero after a digit counts", 0, 59, 30, 4, "40", 0, 59, "10:1 6:40 7:40 10:0 11:0", 40, 0, false},
        {"0 in a 1-12 field waits for its second digit", 1, 12, 3, 128, "0x", 1, 12, "10:1 10:0", 3, 1, false},
        {"four-digit year", 0, 9999, 1999, 1024, "2026", 100, 9999, "10:1 6:2026 7:2026 10:0 11:0", 2026, 0, false},
        {"letter while typing beeps and ends", 0, 59, 30, 4, "4x", 0, 59, "10:1 10:0", 30, 1, false},
        {"letter while idle does nothing", 0, 59, 30, 4, "x", 0, 59, "", 30, 0, false},
        {"one-digit field commits at once", 0, 9, 2, 7, "5", 0, 9, "10:1 6:5 7:5 10:0 11:0", 5, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Owner owner;
        owner.accept = [&](int, long v) { return v >= c.lo && v <= c.hi; };
        SECDTNumericGadget g;
        g.Initialise(&owner, c.min, c.max, c.value, FALSE, c.id);
        TypeInto(g, c.keys);
        EXPECT_EQ(Show(owner.notes), c.notes);
        EXPECT_EQ(g.GetValue(), c.shown);
        EXPECT_EQ(owner.beeps, c.beeps);
        EXPECT_EQ(g.IsTyping() != FALSE, c.typing);
    }
}

// Pending digits must be committed before the step is sent, so that the owner steps from the typed
// 4 and not from the old 9. Each step note therefore follows 10:0. These commits send no 11:0,
// because the two-digit field was not filled.
TEST(SECDTNumericGadgetTest, KeysCommitTypingFirstAndStep) {
    // A digit key must leave typing open: its key-down arrives before its character, so committing
    // there would cut every number after one digit.
    struct Case {
        UINT vk;
        const char* notes;
    } cases[] = {
        {0x26, "10:1 6:4 7:4 10:0 1:0"}, // Up
        {0x6B, "10:1 6:4 7:4 10:0 1:0"}, // numeric-pad plus
        {0x28, "10:1 6:4 7:4 10:0 2:0"}, // Down
        {0x6D, "10:1 6:4 7:4 10:0 2:0"}, // numeric-pad minus
        {0x23, "10:1 6:4 7:4 10:0 9:0"}, // End
        {0x24, "10:1 6:4 7:4 10:0 8:0"}, // Home
        {'5', "10:1"},                   // a digit key does not commit
        {0x10, "10:1 6:4 7:4 10:0"},     // any other key commits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        Owner owner;
        SECDTNumericGadget g;
        g.Initialise(&owner, 1, 12, 9, FALSE, 128);
        // One digit in a two-digit field stays pending, which gives the key something to commit.
        g.OnChar('4');
        g.OnKeyDown(c.vk);
        EXPECT_EQ(Show(owner.notes), c.notes);
    }
}

TEST(SECDTNumericGadgetTest, TextPaddingPlaceholdersAndFocusLossCommits) {
    Owner owner;
    SECDTNumericGadget g;
    // The TRUE turns on padding, so 7 reads "07" at the width of the maximum, 59.
    g.Initialise(&owner, 0, 59, 7, TRUE, 4);
    CString text;
    g.GetText(text);
    EXPECT_EQ(std::string(text), "07");
    // Blanking hides the value behind one placeholder for each digit, two here. Setting a value
    // afterwards must lift the blank style by itself.
    g.ModifyStyle(0, SECDTGadget::IsBlank);
    g.GetText(text);
    EXPECT_EQ(std::string(text), "__");
    g.SetValue(8);
    EXPECT_FALSE(g.GetStyle() & SECDTGadget::IsBlank);

    SECDTNumericGadget year;
    year.Initialise(&owner, 0, 9999, 2000, FALSE, 1024);
    // The width comes from the maximum 9999 and not from the current value.
    EXPECT_EQ(year.GetDigits(), 4);
    year.SetFocus(TRUE);
    TypeInto(year, "98");
    year.GetText(text);
    EXPECT_EQ(std::string(text), "98"); // the typed value shows while typing
    owner.notes.clear();
    // Losing focus commits the two digits typed so far, 98, without waiting for four. The field
    // was not filled, so no 11:0 follows.
    year.SetFocus(FALSE);
    EXPECT_EQ(Show(owner.notes), "6:98 7:98 10:0");
    EXPECT_FALSE(year.HasFocus());
}

TEST(SECDTNumericGadgetTest, DigitCounts) {
    // The pairs 9 and 12, 99 and 100, 999 and 1000 straddle the points where a digit is added,
    // where an off-by-one would show.
    struct Case { int max, digits; } cases[] = {{9, 1}, {12, 2}, {59, 2}, {99, 2}, {100, 3}, {999, 3}, {1000, 4}, {9999, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(SECDTNumericGadget::DigitsFor(c.max), c.digits) << c.max;
}

namespace {
// Built on the first call and never deleted, so the array outlives every gadget that is given it.
// A pointer is used because a CStringArray cannot be returned by value from the lambda.
const CStringArray& Months() {
    static CStringArray* a = [] {
        static const char* names[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
        auto* arr = new CStringArray;
        for (const char* n : names)
            arr->Add(n);
        return arr;
    }();
    return *a;
}
} // namespace

// A first letter searches from the item after the current one and wraps: J from March (2) finds
// June (5), and j from December (11) finds January (0). A longer prefix may keep the current item:
// from May, j finds June, ju keeps June and jul moves to July. Repeating one letter walks through
// its matches, and case is ignored.
TEST(SECDTListGadgetTest, IncrementalSearch) {
    struct Case {
        const char* what;
        int start;
        const char* keys;
        const char* found; // the indexes applied, in order
        int beeps;
    } cases[] = {
        {"J, J, J: January, June, July", 11, "jjj", "0 5 6", 0},
        {"J from March goes to June", 2, "J", "5", 0},
        {"prefix Ma: March then May", 11, "Ma", "2 2", 0},
        {"prefix Mar: March kept", 11, "Mar", "2 2 2", 0},
        {"Jul from May: June, June, July", 4, "jul", "5 5 6", 0},
        {"no match beeps and clears", 0, "q", "", 1},
        {"no match after a match", 0, "Jx", "5", 1},
        {"control characters do nothing", 3, "\t", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Searching starts a timer, so the fake hooks have to be in place before the first
        // character.
        FakeTimers timers;
        Owner owner;
        SECDTListGadget g;
        g.Initialise(&owner, Months(), c.start, 256);
        // The owner applies what it accepts, as the control does by refreshing the gadget.
        std::string found;
        owner.accept = [](int, long) { return true; };
        for (const char* k = c.keys; *k; ++k) {
            // Marks where this key's notes begin, so that values set by earlier keys are not
            // applied again.
            size_t before = owner.notes.size();
            g.OnChar(BYTE(*k));
            for (size_t i = before; i < owner.notes.size(); ++i)
                if (owner.notes[i].code == SECDTGadget::NfySet) {
                    found += (found.empty() ? "" : " ") + std::to_string(owner.notes[i].data);
                    // Moves the gadget to the item found, which is where the next key's search
                    // continues from.
                    g.SetValue(int(owner.notes[i].data));
                }
        }
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(owner.beeps, c.beeps);
    }
}

TEST(SECDTListGadgetTest, RefusedItemsAreSkippedAndTimeoutClearsPrefix) {
    FakeTimers timers;
    Owner owner;
    owner.accept = [](int, long index) { return index != 0; }; // January is out of bounds
    SECDTListGadget g;
    // Starting on December makes January the next match for j; since the owner refuses index 0,
    // the search must go on to June instead of giving up.
    g.Initialise(&owner, Months(), 11, 256);
    g.OnChar('j');
    ASSERT_EQ(owner.notes.back().code, SECDTGadget::NfySet);
    EXPECT_EQ(owner.notes.back().data, 5); // June, January refused
    g.SetValue(5);
    // The prefix is kept after a match so that another letter can extend it, until the timeout
    // clears it.
    EXPECT_EQ(std::string(g.GetSearchPrefix()), "j");
    EXPECT_EQ(FakeTimers::Interval(), UINT(SECDTListGadget::SearchTimeout));
    FakeTimers::FireAll();
    EXPECT_TRUE(g.GetSearchPrefix().IsEmpty());
    // After the timeout "a" starts afresh from the item after June: August, not "ja".
    owner.notes.clear();
    g.OnChar('a');
    EXPECT_EQ(owner.notes.back().data, 7);
    // A step key ends the search and its timer.
    g.OnKeyDown(0x26);
    EXPECT_TRUE(g.GetSearchPrefix().IsEmpty());
    EXPECT_EQ(FakeTimers::Interval(), 0u);
    EXPECT_EQ(owner.notes.back().code, SECDTGadget::NfyIncrease);
}

TEST(SECDTListGadgetTest, BlankShowsPlaceholders) {
    Owner owner;
    SECDTListGadget g;
    g.Initialise(&owner, Months(), 3, 256);
    CString text;
    g.GetText(text);
    EXPECT_EQ(std::string(text), "April");
    g.ModifyStyle(0, SECDTGadget::IsBlank);
    g.GetText(text);
    // A blank list gives a fixed 80 placeholders, whatever the length of the current name, unlike
    // a number field, which gives one for each digit.
    EXPECT_EQ(text, CString('_', 80));
}

namespace {
// A spin 16 by 20 at x = 100: the upper half ends at y = 10.
class SECDTSpinGadgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        spin.Initialise(&owner, 32768);
        spin.SetRect(RECT{100, 0, 116, 20});
    }
    // Members are destroyed in reverse order, so the spin goes first, while the owner it points to
    // still exists.
    FakeTimers timers;
    Owner owner;
    SECDTSpinGadget spin;
};

TEST_F(SECDTSpinGadgetTest, RepeatSchedule) {
    // The press itself steps once, before any timer fires, and captures the mouse so that the
    // release is seen even outside the spin.
    spin.OnLButtonDown(0, 105, 3); // upper half
    EXPECT_EQ(Show(owner.notes), "3:1");
    EXPECT_EQ(owner.captures, 1);
    EXPECT_EQ(FakeTimers::Interval(), UINT(SECDTSpinGadget::FirstDelay));
    std::string steps;
    // Ticks 1 to 20 step by 1, ticks 21 to 50 by 2 and later ones by 5. Sixty ticks thus ask for
    // 20 + 60 + 50 = 130, besides the 1 from the press.
    for (int tick = 1; tick <= 60; ++tick) {
        FakeTimers::FireAll();
        // The longer first delay applies once only; from the first tick on, the timer runs at the
        // repeat rate.
        EXPECT_EQ(FakeTimers::Interval(), UINT(SECDTSpinGadget::RepeatDelay)) << tick;
        ASSERT_EQ(owner.notes.back().code, SECDTGadget::NfyIncreaseBy);
        int expected = tick <= 20 ? 1 : tick <= 50 ? 2 : 5;
        EXPECT_EQ(owner.notes.back().data, expected) << tick;
    }
    // The count covers timer ticks only and leaves out the step made by the press.
    EXPECT_EQ(spin.GetRepeatCount(), 60);
    spin.OnLButtonUp(0, 105, 3);
    EXPECT_EQ(FakeTimers::Interval(), 0u);
    EXPECT_EQ(owner.releases, 1);
    EXPECT_EQ(spin.GetPressedHalf(), SECDTSpinGadget::None);
}

TEST_F(SECDTSpinGadgetTest, LeavingAndReturningToThePressedHalf) {
    spin.OnLButtonDown(0, 105, 15); // lower half
    EXPECT_EQ(Show(owner.notes), "4:1");
    // The mouse is still captured here, and only the look and the timer change. That is why the
    // single release counted at the end comes from OnCancelMode.
    spin.OnMouseMove(0, 105, 3);    // into the upper half: released look, no repeat
    EXPECT_FALSE(spin.IsShownPressed());
    EXPECT_EQ(FakeTimers::Interval(), 0u);
    spin.OnMouseMove(0, 105, 16);   // back: repeats at once at the fast rate
    EXPECT_TRUE(spin.IsShownPressed());
    EXPECT_EQ(FakeTimers::Interval(), UINT(SECDTSpinGadget::RepeatDelay));
    FakeTimers::FireAll();
    // The second 4:1 comes from the timer. Returning to the half restarts the timer but sends no
    // step of its own.
    EXPECT_EQ(Show(owner.notes), "4:1 4:1");
    // Losing the mouse mode must clean up as a button release does, or the spin would go on
    // stepping with no button held.
    spin.OnCancelMode();
    EXPECT_EQ(FakeTimers::Interval(), 0u);
    EXPECT_EQ(owner.releases, 1);
}

TEST_F(SECDTSpinGadgetTest, ArrowHeights) {
    // The expected heights fit half / 4 + 1, capped at 4: 11 gives 2 + 1 = 3, 12 gives 3 + 1 = 4,
    // and 40 stays at 4. Even a half of no height gets 1.
    struct Case { int half, height; } cases[] = {{0, 1}, {3, 1}, {4, 2}, {8, 3}, {11, 3}, {12, 4}, {40, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(SECDTSpinGadget::ArrowHeight(c.half), c.height) << c.half;
}

// Two gadgets with timers running at once are told apart by their ids.
TEST(SECDTGadgetTest, TimersRouteToTheirOwnGadget) {
    FakeTimers timers;
    Owner owner;
    SECDTSpinGadget spin;
    spin.Initialise(&owner, 32768);
    spin.SetRect(RECT{0, 0, 10, 20});
    SECDTListGadget list;
    list.Initialise(&owner, Months(), 0, 256);
    list.OnChar('m');
    spin.OnLButtonDown(0, 5, 2);
    ASSERT_EQ(FakeTimers::Live().size(), 2u);
    // The two ids are told apart by interval, which works only while the spin's first delay
    // differs from SearchTimeout.
    UINT_PTR listTimer = 0, spinTimer = 0;
    for (auto& e : FakeTimers::Live())
        (e.second == SECDTListGadget::SearchTimeout ? listTimer : spinTimer) = e.first;
    // Firing one timer must leave the other gadget alone: the spin counts a repeat while the list
    // keeps its prefix, and the reverse is checked next.
    SECDTGadget::OnTimerFired(spinTimer);
    EXPECT_EQ(spin.GetRepeatCount(), 1);
    EXPECT_FALSE(list.GetSearchPrefix().IsEmpty());
    SECDTGadget::OnTimerFired(listTimer);
    EXPECT_TRUE(list.GetSearchPrefix().IsEmpty());
    EXPECT_EQ(spin.GetRepeatCount(), 1);
    SECDTGadget::OnTimerFired(99999); // unknown: ignored
    // A destroyed gadget takes its timer with it.
    { SECDTSpinGadget gone; gone.Initialise(&owner, 1); gone.SetRect(RECT{0, 0, 10, 20}); gone.OnLButtonDown(0, 1, 1); }
    // The one left belongs to the first spin, which is still pressed. The list's timer ended with
    // its timeout, and the third gadget's went with its destructor.
    EXPECT_EQ(FakeTimers::Live().size(), 1u);
}

TEST(SECDTButtonGadgetTest, PressMoveRelease) {
    struct Case {
        const char* what;
        // Positions passed through while the button is held; the press itself is at 5, 5 in every
        // case.
        std::vector<POINT> moves;
        POINT release;
        bool notified;
    } cases[] = {
        {"click", {}, {5, 5}, true},
        {"out and back", {{50, 5}, {5, 5}}, {5, 5}, true},
        {"released outside", {{50, 5}}, {50, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Owner owner;
        SECDTButtonGadget b;
        b.Initialise(&owner, 23000, 16384);
        EXPECT_EQ(b.GetStyle(), UINT(SECDTGadget::IsEnabled));
        b.SetRect(RECT{0, 0, 16, 20});
        b.OnLButtonDown(0, 5, 5);
        EXPECT_TRUE(b.IsPressed());
        for (POINT p : c.moves) {
            b.OnMouseMove(0, p.x, p.y);
            // The rectangle is 16 wide with its right edge excluded, and each y lies inside, so x
            // alone decides whether the button looks pressed.
            EXPECT_EQ(b.IsPressed() != FALSE, p.x < 16);
        }
        b.OnLButtonUp(0, c.release.x, c.release.y);
        EXPECT_FALSE(b.IsPressed());
        // Capture must be given back wherever the release happens, even when it does not count as
        // a click.
        EXPECT_EQ(owner.releases, 1);
        // Only the release point decides: leaving and coming back still counts as a click, while a
        // release outside sends nothing.
        EXPECT_EQ(Show(owner.notes), c.notified ? "5:0" : "");
    }
}

TEST(SECDTGadgetTest, StylesAtConstructionAndFocus) {
    SECDTNumericGadget n;
    SECDTListGadget l;
    SECDTStaticGadget s;
    SECDTSpinGadget sp;
    SECDTGadget base;
    // The styles are compared as plain numbers, so renumbering the flags fails here even if the
    // code stays consistent with itself.
    EXPECT_EQ(base.GetStyle(), 1u);
    // A gadget has id -1 until Initialise gives it one.
    EXPECT_EQ(base.GetID(), -1);
    EXPECT_EQ(n.GetStyle(), 3u);
    EXPECT_EQ(l.GetStyle(), 3u);
    EXPECT_EQ(s.GetStyle(), 0u);
    EXPECT_EQ(sp.GetStyle(), 3u);
    EXPECT_FALSE(s.SetFocus(TRUE)); // never current
    Owner owner;
    n.Initialise(&owner, 0, 59, 0, FALSE, 4);
    EXPECT_TRUE(n.SetFocus(TRUE));
    // The second call asks for the state already held: it still succeeds but must not invalidate
    // again. The count of 1 also shows that Initialise asked for no redraw.
    EXPECT_TRUE(n.SetFocus(TRUE));
    EXPECT_EQ(owner.invalidations, 1); // only a change redraws
    // Creation through the runtime class works only while the class is declared for dynamic
    // creation and has a default constructor. The caller owns the new object and deletes it
    // through CObject's virtual destructor.
    CObject* created = RUNTIME_CLASS(SECDTNumericGadget)->CreateObject();
    EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(SECDTGadget)));
    delete created;
}

} // namespace

}  // namespace gadget_test
