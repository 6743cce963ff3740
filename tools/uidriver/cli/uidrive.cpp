// uidrive: the UI driver for shell scripts. One action per run:
//   uidrive ACTION [--title T | --title-contains T] [--class C] [--pid N] [--id N] [--timeout MS] [ARG]
// The window is the first visible top-level window matching the selectors (waited for up to the
// time-out); --id picks a control inside it. Exit 0 on success, 1 when the program under test did
// not behave (message on stderr), 2 on bad usage.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "qeluidriver/uidriver.h"

using namespace qel::ui;

namespace {

// Filled by main from the command line, then handed unchanged to the action.
struct Args {
    WindowQuery query;
    // Set by the options that choose a window; --id and --timeout do not count.
    bool hasSelector = false;
    // Also part of query, but kept apart because the message box actions search by process id.
    DWORD pid = 0;
    int id = 0;
    // Separate from id, so that 0 remains a usable control id.
    bool hasId = false;
    unsigned timeoutMs = Wait::kDefaultTimeoutMs;
    // Words that are not a known option, in order; the actions take their own arguments from here.
    std::vector<std::string> rest;
};

// Waits for the window first and for the control after that, each with the full time-out, so
// --timeout 5000 may take up to about 10 seconds. Without --id the window itself is the target.
Window Target(const Args& a) {
    const Window top = a.query.WaitFor(a.timeoutMs);
    if (!a.hasId) return top;
    Window found;
    // The condition stores each lookup in found, so the control that ended the wait is the one
    // returned.
    Wait::Until([&] { return static_cast<bool>(found = top.FindControl(a.id)); },
                "control " + std::to_string(a.id) + " in " + top.Describe(), a.timeoutMs);
    return found;
}

// The reference points into a.rest. A missing argument throws invalid_argument, which main turns
// into the usage text and exit code 2.
const std::string& Arg(const Args& a, std::size_t i, const char* what) {
    if (i >= a.rest.size()) throw std::invalid_argument(std::string("missing ") + what);
    return a.rest[i];
}

// Tries the names first, then a single letter or digit, then a number. So "5" is the key 5, while
// code 5 has to be written as "0x5". Names must be in upper case, but "a" and "A" give the same
// key.
UINT KeyCode(const std::string& name) {
    static const struct { const char* name; UINT vk; } kKeys[] = {
        {"ENTER", VK_RETURN}, {"RETURN", VK_RETURN}, {"ESCAPE", VK_ESCAPE}, {"ESC", VK_ESCAPE},
        {"TAB", VK_TAB},      {"SPACE", VK_SPACE},   {"BACK", VK_BACK},     {"DELETE", VK_DELETE},
        {"UP", VK_UP},        {"DOWN", VK_DOWN},     {"LEFT", VK_LEFT},     {"RIGHT", VK_RIGHT},
        {"HOME", VK_HOME},    {"END", VK_END},       {"F1", VK_F1},         {"F4", VK_F4},
    };
    for (const auto& k : kKeys)
        if (name == k.name) return k.vk;
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return static_cast<UINT>(std::toupper(static_cast<unsigned char>(name[0])));
    char* end = nullptr;
    // Base 0 accepts decimal, 0x hex and octal with a leading 0. A key without a name here, such
    // as F2, is given by its code, 0x71 or 113.
    const unsigned long v = std::strtoul(name.c_str(), &end, 0);
    // Rejects trailing characters as in "12x", and codes outside 1 to 0xFE.
    if (name.empty() || *end || v == 0 || v > 0xFE) throw std::invalid_argument("unknown key " + name);
    return static_cast<UINT>(v);
}

void PrintLine(const std::string& s) { std::printf("%s\n", s.c_str()); }

// run reports failure by throwing: UiError for the program under test, invalid_argument for a bad
// argument. Returning means success.
struct Action {
    const char* name;
    const char* usage;
    std::function<void(const Args&)> run;
};

const std::vector<Action>& Actions() {
    // Built on the first call and not changed afterwards, so main can keep a pointer to an
    // element.
    static const std::vector<Action> actions = {
        {"list", "print the visible top-level windows (class, pid, title)",
         [](const Args& a) {
             // No time-out is used here, and an empty result prints nothing and still exits 0.
             for (const Window& w : a.query.FindAll())
                 std::printf("%s\t%lu\t%s\n", w.ClassName().c_str(), w.ProcessId(), w.Text().c_str());
         }},
        {"wait", "wait until the window (or control) exists", [](const Args& a) { Target(a); }},
        {"wait-gone", "wait until no window matches",
         [](const Args& a) { a.query.WaitGone(a.timeoutMs); }},
        {"text", "print the text", [](const Args& a) { PrintLine(Target(a).Text()); }},
        {"wait-text", "TEXT: wait until the text equals TEXT",
         [](const Args& a) {
             // Read before looking for the window, so that a missing TEXT is reported at once and
             // not after a wait.
             const std::string want = Arg(a, 0, "TEXT");
             Window w = Target(a);
             // The text is read anew on each try and must match exactly. This wait has its own
             // full time-out after the one in Target.
             Wait::Until([&] { return w.Text() == want; }, "text \"" + want + "\" in " + w.Describe(), a.timeoutMs);
         }},
        {"wait-enabled", "[yes|no]: wait until the control is enabled (or disabled)",
         [](const Args& a) {
             // Without an argument it waits for enabled; only the exact word "no" turns the wait
             // around.
             const bool want = a.rest.empty() || a.rest[0] != "no";
             Window w = Target(a);
             Wait::Until([&] { return w.IsEnabled() == want; },
                         std::string(want ? "enabling of " : "disabling of ") + w.Describe(), a.timeoutMs);
         }},
        {"set-text", "TEXT: type TEXT into the edit (or set the window text)",
         [](const Args& a) { Target(a).SetText(Arg(a, 0, "TEXT")); }},
        {"click", "click the button", [](const Args& a) { Target(a).Click(); }},
        {"items", "print the items of the list or combo box, one a line",
         [](const Args& a) {
             for (const auto& s : Target(a).Items()) PrintLine(s);
         }},
        {"select", "ITEM: choose the item with that text in the list or combo box",
         [](const Args& a) { Target(a).Select(Arg(a, 0, "ITEM")); }},
        {"select-index", "N: choose item N (from 0)",
         [](const Args& a) { Target(a).Select(std::atoi(Arg(a, 0, "N").c_str())); }},
        {"key", "KEY: press KEY (ENTER, ESCAPE, TAB, A..Z, 0..9, a number) in the control, else the focused one",
         [](const Args& a) {
             Window w = Target(a);
             // Without --id the key goes to the control with the focus in the window's thread, or
             // to the window itself when nothing has it. With --id the named control gets the key,
             // focused or not.
             if (!a.hasId)
                 if (Window focus = Keyboard::FocusOf(w)) w = focus;
             Keyboard::Press(w, KeyCode(Arg(a, 0, "KEY")));
         }},
        {"msgbox-text", "print the text of the message box (selected by --pid or the title)",
         [](const Args& a) {
             // With --pid the box is looked up by process alone, and title or class selectors play
             // no part. Otherwise the window matching the query is taken to be the message box.
             const MessageBoxWindow box = a.pid ? MessageBoxWindow::WaitFor(a.pid, a.timeoutMs)
                                                : MessageBoxWindow(a.query.WaitFor(a.timeoutMs));
             PrintLine(box.Text());
         }},
        {"msgbox-press", "BUTTON: press the message box button with that caption",
         [](const Args& a) {
             const MessageBoxWindow box = a.pid ? MessageBoxWindow::WaitFor(a.pid, a.timeoutMs)
                                                : MessageBoxWindow(a.query.WaitFor(a.timeoutMs));
             box.Press(Arg(a, 0, "BUTTON"));
             // Waits for the box to go, so that the next command of a script does not find it
             // still open.
             box.WaitClosed(a.timeoutMs);
         }},
        {"wizard", "back|next|finish|cancel: press the wizard button once it is usable",
         [](const Args& a) {
             static const struct { const char* name; int id; } kButtons[] = {
                 {"back", PropertySheetWindow::kBack}, {"next", PropertySheetWindow::kNext},
                 {"finish", PropertySheetWindow::kFinish}, {"cancel", IDCANCEL}};
             const std::string which = Arg(a, 0, "BUTTON");
             // The name is looked up before any waiting, so an unknown button falls through to the
             // throw below at once.
             for (const auto& b : kButtons)
                 if (which == b.name) {
                     // Of the matching windows, the one that is a wizard (has a Next button).
                     Window sheet;
                     // Searches afresh on each try, because the wizard may appear later than
                     // another window that matches the same selectors.
                     Wait::Until(
                         [&] {
                             for (const Window& w : a.query.FindAll())
                                 if (GetDlgItem(w.Handle(), PropertySheetWindow::kNext)) return static_cast<bool>(sheet = w);
                             return false;
                         },
                         "a wizard: " + a.query.Describe(), a.timeoutMs);
                     const PropertySheetWindow wizard(sheet);
                     // Press throws on a hidden or disabled button, so the wait comes first; a
                     // page may enable its button only after some work. It has a full time-out of
                     // its own.
                     Wait::Until([&] { return wizard.CanPress(b.id); }, which + " to be usable", a.timeoutMs);
                     wizard.Press(b.id);
                     return;
                 }
             throw std::invalid_argument("unknown wizard button " + which);
         }},
        {"screenshot", "FILE: save the window as FILE (.bmp or .png); fails when the capture is blank",
         [](const Args& a) {
             const Image img = Screenshot::Save(Target(a), Arg(a, 0, "FILE"));
             // The file is already written at this point, so a blank capture exits with 1 but
             // leaves its picture to look at.
             if (img.IsBlank()) throw UiError("the capture is blank");
             std::printf("%dx%d\n", img.Width(), img.Height());
         }},
    };
    return actions;
}

// Returns the exit code for bad usage, so that callers can write return Usage().
int Usage() {
    std::fprintf(stderr,
                 "usage: uidrive ACTION [--title T | --title-contains T] [--class C] [--pid N] [--id N]\n"
                 "               [--timeout MS] [ARG]\nactions:\n");
    // The longest action name has 12 characters; a longer one than 13 would push its text out of
    // the column.
    for (const auto& a : Actions()) std::fprintf(stderr, "  %-13s %s\n", a.name, a.usage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string name = argv[1];
    const Action* action = nullptr;
    // The action is settled before the options are read, so an unknown name gives the usage text
    // whatever follows it.
    for (const auto& a : Actions())
        if (name == a.name) action = &a;
    if (!action) return Usage();

    Args args;
    try {
        for (int i = 2; i < argc; ++i) {
            const std::string opt = argv[i];
            // Takes the next word and moves i onto it, so the loop goes on behind it: for
            // "--title" at 2 the value is word 3 and the next option is read at 4.
            auto value = [&]() -> std::string {
                if (i + 1 >= argc) throw std::invalid_argument(opt + " needs a value");
                return argv[++i];
            };
            // The comma keeps each branch a single statement and runs left to right, so args.pid
            // is set before the query uses it. --id takes hex too: 0x3E9 is 1001. Values that are
            // not numbers or are out of range throw and end in the usage text.
            if (opt == "--title") args.query.Title(value()), args.hasSelector = true;
            else if (opt == "--title-contains") args.query.TitleContains(value()), args.hasSelector = true;
            else if (opt == "--class") args.query.ClassName(value()), args.hasSelector = true;
            else if (opt == "--pid") args.pid = std::stoul(value()), args.query.Process(args.pid), args.hasSelector = true;
            else if (opt == "--id") args.id = std::stoi(value(), nullptr, 0), args.hasId = true;
            else if (opt == "--timeout") args.timeoutMs = static_cast<unsigned>(std::stoul(value()));
            else args.rest.push_back(opt);
        }
        // Only list makes sense without a selector; the other actions need something to tell their
        // window by.
        if (!args.hasSelector && name != "list") throw std::invalid_argument("no window selector");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "uidrive: %s\n", e.what());
        return Usage();
    }

    try {
        action->run(args);
        return 0;
    } catch (const UiError& e) {
        std::fprintf(stderr, "uidrive %s: %s\n", name.c_str(), e.what());
        return 1;
    } catch (const std::invalid_argument& e) {
        // An argument the action itself rejected, such as an unknown key, counts as bad usage and
        // not as a failure of the program under test.
        std::fprintf(stderr, "uidrive: %s\n", e.what());
        return Usage();
    }
}
