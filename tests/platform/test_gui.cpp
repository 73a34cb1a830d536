// The Qt GUI layer on the offscreen platform: controls and their events,
// menus and shortcuts, the event wait, the clipboard and drawing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/gui.h"
#include "platform/qt/gui_qt.h"
#include "tests/platform/await_active.h"

// Qt's own key-press path (shortcut map first), as its test library uses it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false,
                                               ushort count = 1);

namespace {

using namespace platform;

// Each test starts the GUI layer with window 0, whose inner area is 400 by 300 at 40,50. TearDown
// ends any drawing that a failed assertion left open, then closes the window and drains the queue.
class Gui : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitGui());
        ASSERT_TRUE(OpenWindow(0, 40, 50, 400, 300, "Test", WindowTitleBar | WindowSystemMenu | WindowSizeable));
        // Draining throws away whatever opening the window queued, so a test only reads events it
        // caused itself.
        Drain();
    }
    void TearDown() override
    {
        StopDrawing();
        CloseWindow(0);
        Drain();
    }

    // Lets Qt settle and drops whatever was queued so far.
    static void Drain()
    {
        // processEvents lets Qt deliver anything posted so far into the platform queue.
        // WaitEvent(0) then takes events without waiting until it gives None.
        QCoreApplication::processEvents();
        while (WaitEvent(0).Kind != EventKind::None) {
        }
    }

    // The next queued event, without waiting for new ones, as text: "none",
    // "menu 0/17", "close 0", "size 0", or a control event such as
    // "change 0/12", "left 0/1 at 12,34 buttons 1", "wheel 0/1 by -2".
    static std::string Next()
    {
        // Pending Qt events are processed first, so an event caused just before shows up in this
        // look at the queue.
        QCoreApplication::processEvents();
        Event e = WaitEvent(0);
        std::string at = std::to_string(e.Window) + "/" + std::to_string(e.Object);
        switch (e.Kind) {
        case EventKind::None: return "none";
        case EventKind::Menu: return "menu " + at;
        case EventKind::CloseWindow: return "close " + std::to_string(e.Window);
        case EventKind::SizeWindow: return "size " + std::to_string(e.Window);
        case EventKind::Control: break;
        }
        // The table is indexed by int(e.Type), so its order follows the numbering of ControlEvent.
        const char* types[] = {"none", "left", "right", "move", "wheel", "char", "change"};
        std::string text = types[int(e.Type)] + (" " + at);
        if (e.Type == ControlEvent::Wheel)
            return text + " by " + std::to_string(e.Wheel);
        if (e.Type == ControlEvent::Input)
            return text + " " + std::to_string(e.Character);
        // A position is added only when it or the buttons are nonzero, so change events print
        // without one.
        if (e.MouseX || e.MouseY || e.Buttons)
            text += " at " + std::to_string(e.MouseX) + "," + std::to_string(e.MouseY) + " buttons " +
                    std::to_string(e.Buttons);
        return text;
    }

    static void PressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text = QString())
    {
        // The shortcut override goes first, as in Qt's own key path. If a shortcut takes the key,
        // no press or release reaches the widget.
        if (qt_sendShortcutOverrideEvent(target, 0, key, modifiers, text))
            return;
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(target, &release);
    }
    static void Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        // Qt wants the global position as well as the local one, so it is derived from the
        // widget's place on screen.
        QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    static void Wheel(QWidget* target, int eighths)
    {
        QPointF at(5, 5);
        // Only the vertical angle delta is set, in eighths of a degree, where 120 is one notch.
        // The pixel delta stays empty.
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, eighths), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }
};

TEST_F(Gui, ListSelectionFollowsTheRules)
{
    ASSERT_TRUE(ComboBoxControl(0, 12, 235, 8, 100, 25));
    // The state is the selected index, and the text is that item's text. "-1 " means nothing is
    // selected.
    auto selected = [] { return std::to_string(GetState(12)) + " " + GetText(12); };
    // Setting position 0 on an empty list has nothing to select, so nothing is selected.
    SetState(12, 0);  // position 0 of an empty list
    EXPECT_EQ(selected(), "-1 ");

    for (const char* text : {"a", "b", "c", "d"})
        AddItem(12, -1, text);
    EXPECT_EQ(CountItems(12), 4);
    EXPECT_EQ(selected(), "-1 ") << "adding items selects nothing";
    // Position 4 equals the count of four items, so it is out of range.
    SetState(12, 4);
    EXPECT_EQ(selected(), "-1 ") << "a position at the count leaves no selection";
    SetState(12, 2);
    EXPECT_EQ(selected(), "2 c");

    // Removing an item before the selection moves the index down from 2 to 1 and keeps "c"
    // selected.
    RemoveItem(12, 0);  // before the selected one
    EXPECT_EQ(selected(), "1 c");
    AddItem(12, 0, "z");  // inserted before it
    EXPECT_EQ(selected(), "2 c");
    RemoveItem(12, 3);  // after it
    EXPECT_EQ(selected(), "2 c");
    // Once the selected item itself is removed, nothing is selected. An index past the end gives
    // empty item text, as shown for index 2.
    RemoveItem(12, 2);  // the selected one
    EXPECT_EQ(selected(), "-1 ");
    EXPECT_EQ(GetItemText(12, 0) + "|" + GetItemText(12, 1) + "|" + GetItemText(12, 2), "z|b|");

    SetState(12, 1);
    // Clearing the list clears the selection too, even though item 1 was selected just before.
    ClearItems(12);
    EXPECT_EQ(CountItems(12), 0);
    EXPECT_EQ(selected(), "-1 ");
}

TEST_F(Gui, ProgramChangesRaiseNoEventButTheUsersDo)
{
    ASSERT_TRUE(ComboBoxControl(0, 12, 10, 10, 100, 25));
    ASSERT_TRUE(SpinControl(0, 111, 10, 40, 60, 25, 1, 9));
    ASSERT_TRUE(StringControl(0, 110, 10, 70, 60, 25, "20"));
    ASSERT_TRUE(CheckBoxControl(0, 109, 10, 100, 80, 25, "Degree"));
    ASSERT_TRUE(ButtonControl(0, 11, 10, 130, 50, 25, "Restore"));
    // Whatever creating the controls queued is dropped, so "none" below reflects only the
    // program's own changes.
    Drain();

    AddItem(12, -1, "one");
    AddItem(12, -1, "two");
    SetState(12, 1);
    SetText(12, "one");
    RemoveItem(12, 1);
    AddItem(12, 0, "zero");
    ClearItems(12);
    AddItem(12, -1, "again");
    SetState(12, 0);
    SetState(111, 5);
    // Setting text on a spin control sets its value, and 7 overrides the 5 set just before.
    SetText(111, "7");
    SetText(110, "32");
    SetState(109, 1);
    SetText(11, "Again");
    // None of the calls above, on any of the five controls, queued an event.
    EXPECT_EQ(Next(), "none");
    EXPECT_EQ(GetState(111), 7);
    EXPECT_EQ(GetText(110) + GetText(11), "32Again");
    EXPECT_EQ(GetState(109), 1);

    // The user's changes do raise them.
    AddItem(12, -1, "more");
    PressKey(qt::ControlObject(12), Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(Next(), "change 0/12");
    EXPECT_EQ(GetState(12), 1);
    // The value moves up one, from 7 to 8, which is within the range 1 to 9.
    PressKey(qt::ControlObject(111), Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(Next(), "change 0/111");
    EXPECT_EQ(GetState(111), 8);
    // The typed 5 is added after the existing "32", giving "325".
    PressKey(qt::ControlObject(110), Qt::Key_5, Qt::NoModifier, "5");
    EXPECT_EQ(Next(), "change 0/110");
    EXPECT_EQ(GetText(110), "325");
    // A click on the checkbox turns its state from 1 to 0 and is reported as a left event.
    static_cast<QAbstractButton*>(qt::ControlObject(109))->click();
    EXPECT_EQ(Next(), "left 0/109");
    EXPECT_EQ(GetState(109), 0);
    static_cast<QAbstractButton*>(qt::ControlObject(11))->click();
    EXPECT_EQ(Next(), "left 0/11");
    // Each click raised exactly one event.
    EXPECT_EQ(Next(), "none");
}

// Every shortcut of the main window is pressed in test_main_shortcuts; here
// the menu items, the submenu and the rebinding of a key.
TEST_F(Gui, MenuItemsAndShortcutsReachTheQueue)
{
    ASSERT_TRUE(CreateMenuBar(3, 0));
    MenuTitle("File");
    // The "^O" after the spaces stays part of the item's text, as the check below shows. It does
    // not bind a key by itself.
    MenuItem(17, "Open   ^O");
    OpenSubMenu("&Recent");
    // "-" items get a number and can be renamed later, as item 20 is below.
    MenuItem(19, "-");
    MenuItem(20, "-");
    CloseSubMenu();
    MenuItem(36, "New");
    MenuTitle("Font");
    MenuItem(68, "View font   ^A");
    MenuSeparator();
    MenuItem(49, "Add Character   ^N");

    EXPECT_EQ(GetMenuItemText(3, 17), "Open   ^O");
    SetMenuItemText(3, 20, "/some/font.bas");
    EXPECT_EQ(GetMenuItemText(3, 20), "/some/font.bas");
    // An item number the menu bar does not have gives empty text.
    EXPECT_EQ(GetMenuItemText(3, 99), "");
    ASSERT_NE(qt::MenuItemAction(3, 20), nullptr);
    // The action's parent is the submenu itself, and the submenu's title keeps its "&".
    auto* submenu = qobject_cast<QMenu*>(qt::MenuItemAction(3, 20)->parent());
    ASSERT_NE(submenu, nullptr);
    EXPECT_EQ(submenu->title(), "&Recent");
    // Triggering the action queues a menu event that carries the window and the item number.
    qt::MenuItemAction(3, 68)->trigger();
    EXPECT_EQ(Next(), "menu 0/68");

    // The binding comes from this call and maps Ctrl+O to item 17.
    AddShortcut(0, ModControl | 'O', 17);
    ActivateWindow(0);
    QWidget* window = qt::WindowObject(0);
    // The window is made active and then awaited before the key is pressed.
    AwaitActive(0);
    Drain();
    ASSERT_EQ(QApplication::activeWindow(), window);
    EXPECT_EQ(ActiveWindow(), 0);
    PressKey(window, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(Next(), "menu 0/17");
    // Binding the key again replaces the old binding, whatever the letter's case.
    AddShortcut(0, ModControl | 'o', 99);
    PressKey(window, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(Next(), "menu 0/99");
    // After the rebinding, one press raises only the new item's event.
    EXPECT_EQ(Next(), "none");
}

TEST_F(Gui, CanvasMouseWheelAndCharacters)
{
    // The scroll area shows 200 by 150 of an inner area that is 320 by 500.
    ASSERT_TRUE(ScrollAreaControl(0, 2, 10, 40, 200, 150, 320, 500));
    // The last argument names scroll area 2, which the canvas sits in, and the canvas fills the
    // whole inner area.
    ASSERT_TRUE(CanvasControl(0, 1, 0, 0, 320, 500, 2));
    QWidget* canvas = qt::ControlObject(1);
    ASSERT_NE(canvas, nullptr);
    Drain();

    Mouse(canvas, QEvent::MouseButtonPress, {12, 34}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Next(), "left 0/1 at 12,34 buttons 1");
    Mouse(canvas, QEvent::MouseMove, {15, 36}, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    // Buttons are a bit set with left as 1 and right as 2, so both held gives 3.
    EXPECT_EQ(Next(), "move 0/1 at 15,36 buttons 3");
    Mouse(canvas, QEvent::MouseButtonPress, {7, 8}, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(Next(), "right 0/1 at 7,8 buttons 2");

    // Half notches add up; only whole ones make an event.
    Wheel(canvas, 60);
    EXPECT_EQ(Next(), "none");
    Wheel(canvas, 60);
    // 60 + 60 eighths make 120, which is one notch and gives a wheel event by 1.
    EXPECT_EQ(Next(), "wheel 0/1 by 1");
    EXPECT_EQ(Next(), "none");
    Wheel(canvas, -240);
    // -240 is two notches down, so the event reports -2 in one go.
    EXPECT_EQ(Next(), "wheel 0/1 by -2");
    EXPECT_EQ(ScrollAreaY(2), 0) << "the wheel over a canvas scrolls nothing by itself";
    // Scrolling by the program moves the area without queuing anything.
    SetScrollAreaY(2, 40);
    EXPECT_EQ(ScrollAreaY(2), 40);
    EXPECT_EQ(Next(), "none");

    PressKey(canvas, Qt::Key_Space, Qt::NoModifier, " ");
    // A typed character is reported by its code, so a space is 32.
    EXPECT_EQ(Next(), "char 0/1 32");
    PressKey(canvas, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("é"));
    // é is reported as its code point, 233, not as its UTF-8 bytes.
    EXPECT_EQ(Next(), "char 0/1 233");
}

TEST_F(Gui, WaitTimesOutAndKeepsOrder)
{
    // A wait that does not time out, or only after seconds, takes the event
    // that a watchdog posts after five seconds (a busy machine is slow, not
    // that slow).
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { PostEvent(Event{EventKind::Menu, 0, 99}); });
    // If the timeout never fired, the watchdog's menu event would end the wait, and the Kind check
    // would then fail instead of hanging.
    watchdog.start(5000);
    auto start = std::chrono::steady_clock::now();
    Event e = WaitEvent(10);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(e.Kind, EventKind::None);
    // 8 ms rather than 10 leaves room for timer rounding.
    EXPECT_GE(ms, 8.0);
    // The watchdog is stopped so it cannot post into the queue later.
    watchdog.stop();

    for (int object : {1, 2})
        PostEvent(Event{EventKind::Menu, 0, object});
    EXPECT_EQ(WaitEvent(10).Object, 1);
    // Posted events come out in the order they were posted.
    EXPECT_EQ(WaitEvent(10).Object, 2);
}

TEST_F(Gui, WindowSizesCloseAndResizeEvents)
{
    ASSERT_TRUE(CreateMenuBar(3, 0));
    MenuTitle("File");
    MenuItem(39, "Quit");
    EXPECT_EQ(WindowWidth(0), 400);
    // The menu bar is outside the inner area, so only the outer height, which includes the menu
    // bar, grows past 300.
    EXPECT_EQ(WindowHeight(0), 300) << "the menu bar is outside the inner area";
    EXPECT_GT(WindowHeight(0, false), 300);
    EXPECT_GE(WindowWidth(0, false), 400);
    ASSERT_TRUE(TextControl(0, 40, 5, 12, 172, 25, ""));
    QWidget* window = qt::WindowObject(0);
    // The control's offset in the window is its own place plus the outer height minus 300, which
    // is the height of the menu bar.
    EXPECT_EQ(qt::ControlObject(40)->mapTo(window, QPoint(0, 0)), QPoint(5, 12 + window->height() - 300))
        << "controls sit below the menu bar";

    int x = WindowX(0), y = WindowY(0);
    // ResizeWindow takes an outer position and an inner size.
    ResizeWindow(0, x, y, 345, 315);
    Drain();
    EXPECT_EQ(WindowWidth(0), 345);
    EXPECT_EQ(WindowHeight(0), 315);
    EXPECT_EQ(WindowX(0), x) << "passing its own outer position leaves it in place";
    EXPECT_EQ(WindowY(0), y);

    // The program's resize raises nothing; the user's does.
    ResizeWindow(0, x, y, 360, 320);
    EXPECT_EQ(Next(), "none");
    // A resize through Qt here stands for the user dragging the window, so it raises a size event.
    window->resize(500, 420);
    EXPECT_EQ(Next(), "size 0");

    // The close box asks; the window stays until the program closes it.
    window->close();
    EXPECT_EQ(Next(), "close 0");
    EXPECT_TRUE(IsWindow(0));
    CloseWindow(0);
    EXPECT_FALSE(IsWindow(0));
    // Closing the window also removes its controls and its menu bar items.
    EXPECT_FALSE(IsControl(40));
    EXPECT_EQ(GetMenuItemText(3, 39), "");
}

// A window brought forward is restored first when it was minimised.
TEST_F(Gui, ActivatingRestoresAMinimisedWindow)
{
    QWidget* window = qt::WindowObject(0);
    window->showMinimized();
    ASSERT_TRUE(window->isMinimized());
    // ActivateWindow restores a minimised window before bringing it forward.
    ActivateWindow(0);
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(Gui, ClipboardRoundTrip)
{
    // Non-ASCII text and CR LF line ends must both come back unchanged.
    for (std::string text : {"Grüße ✓ Chr$(176)", "  myBm$ = \"\"\r\n  ' GUI BITMAP 0,0,myBm$,5,7\r\n"}) {
        SetClipboardText(text);
        EXPECT_EQ(GetClipboardText(), text) << "line ends stay as they are";
    }
}

// The colours at these places of the current drawing output.
std::vector<Rgb> Points(std::initializer_list<std::pair<int, int>> places)
{
    // Point reads from the current drawing output, so Points only makes sense between a Start call
    // and StopDrawing.
    std::vector<Rgb> colours;
    for (auto [x, y] : places)
        colours.push_back(Point(x, y));
    return colours;
}
using Colours = std::vector<Rgb>;
// Rgb packs red in the lowest byte, as the check of the plotted point shows.
const Rgb White = RGB(255, 255, 255), Grey = RGB(196, 196, 196), Scarlet = RGB(255, 0, 0);

// What the driver reads of a window: every kind of control with its place
// (in the scroll area for what sits in one), text and state, tool tips and
// the pixels a canvas shows.
TEST_F(Gui, WindowControlsToolTipsAndCanvasContent)
{
    ASSERT_TRUE(ScrollAreaControl(0, 2, 10, 40, 200, 150, 320, 500));
    ASSERT_TRUE(CanvasControl(0, 1, 3, 4, 30, 20, 2));
    ASSERT_TRUE(ButtonControl(0, 11, 180, 8, 50, 25, "Restore"));
    ASSERT_TRUE(ComboBoxControl(0, 12, 235, 8, 100, 25));
    AddItem(12, -1, "A");
    AddItem(12, -1, "B");
    SetState(12, 1);
    ASSERT_TRUE(TextControl(0, 40, 5, 12, 172, 25, "16 x 24"));
    ASSERT_TRUE(CheckBoxControl(0, 109, 10, 100, 80, 25, "Degree"));
    SetState(109, 1);
    ASSERT_TRUE(StringControl(0, 110, 10, 70, 60, 25, "20"));
    ASSERT_TRUE(SpinControl(0, 111, 10, 40, 60, 25, 1, 9));
    SetState(111, 7);
    // A second window with its own button shows that WindowControls lists one window only.
    ASSERT_TRUE(OpenWindow(5, 0, 0, 100, 100, "Other", WindowTitleBar));
    ASSERT_TRUE(ButtonControl(5, 50, 1, 2, 3, 4, "elsewhere"));

    // The table is indexed by int(c.Kind).
    const char* kinds[] = {"button", "list", "label", "field", "checkbox", "spin", "scrollarea", "canvas"};
    std::string listed;
    for (const ControlInfo& c : WindowControls(0))
        listed += std::to_string(c.Number) + " " + kinds[int(c.Kind)] + " " + std::to_string(c.X) + "," +
                  std::to_string(c.Y) + " " + std::to_string(c.Width) + "x" + std::to_string(c.Height) + " '" +
                  c.Text + "' " + std::to_string(c.State) + "\n";
    // Controls are listed by number. The canvas position 3,4 is its place in the scroll area, the
    // list shows the selected item "B" with index 1, and the spin control's text is its value.
    EXPECT_EQ(listed,
              "1 canvas 3,4 30x20 '' 0\n"
              "2 scrollarea 10,40 200x150 '' 0\n"
              "11 button 180,8 50x25 'Restore' 0\n"
              "12 list 235,8 100x25 'B' 1\n"
              "40 label 5,12 172x25 '16 x 24' 0\n"
              "109 checkbox 10,100 80x25 'Degree' 1\n"
              "110 field 10,70 60x25 '20' 0\n"
              "111 spin 10,40 60x25 '7' 7\n");
    CloseWindow(5);
    // A closed window has no controls to list.
    EXPECT_TRUE(WindowControls(5).empty());

    SetToolTip(11, "Back to the glyph as it was");
    EXPECT_EQ(GetToolTip(11), "Back to the glyph as it was");
    // A control with no tool tip and a number with no control both give empty text.
    EXPECT_EQ(GetToolTip(12) + GetToolTip(999), "");

    ASSERT_TRUE(StartDrawingCanvas(1));
    Box(0, 0, 30, 20, Grey);
    Plot(29, 19, Scarlet);
    StopDrawing();
    // After StopDrawing, the canvas image has the canvas's size and holds the pixels that were
    // drawn.
    Image shown = GetCanvasImage(1);
    ASSERT_EQ(std::pair(shown.Width, shown.Height), std::pair(30, 20));
    EXPECT_EQ((Colours{shown.Get(0, 0), shown.Get(29, 19)}), (Colours{Grey, Scarlet}));
    // GetCanvasImage gives an empty image both for a control that is not a canvas and for a number
    // that does not exist.
    EXPECT_TRUE(GetCanvasImage(11).Empty()) << "a button is no canvas";
    EXPECT_TRUE(GetCanvasImage(999).Empty());
}

TEST_F(Gui, BoxPlotPointAndLinesOnACanvas)
{
    const Rgb mid = RGB(127, 127, 127), green = RGB(0, 255, 0), dark = RGB(9, 9, 9);
    ASSERT_TRUE(CanvasControl(0, 1, 10, 10, 100, 50));
    ASSERT_TRUE(StartDrawingCanvas(1));
    // While a canvas is being drawn on, the output size is the canvas size.
    EXPECT_EQ(std::pair(OutputWidth(), OutputHeight()), std::pair(100, 50));
    EXPECT_EQ(Point(0, 0), White) << "a new canvas is white";
    // Colour 0 is black, so the whole canvas is filled black before the other shapes are drawn.
    Box(0, 0, 100, 50, 0);
    Box(10, 10, 5, 5, Scarlet);
    Plot(99, 49, RGB(1, 2, 3));
    // A box at 10,10 of size 5 covers 10 to 14, so the pixels at 15 stay black.
    EXPECT_EQ(Points({{14, 14}, {15, 14}, {14, 15}, {100, 0}}), (Colours{Scarlet, 0, 0, 0}));
    EXPECT_EQ(Point(99, 49), 0x030201u) << "red in the lowest byte";
    // Only the part inside the canvas is painted, so the corner 99,49 becomes dark.
    Box(95, 45, 20, 20, dark);  // clipped
    Line(20, 0, 20, 49, mid);   // both ends drawn
    // Far-off ends are clipped, and row 30 is drawn from edge to edge.
    Line(-1000000, 30, 1000000, 30, green);
    EXPECT_EQ(Points({{99, 49}, {20, 0}, {20, 49}, {21, 25}, {0, 30}, {99, 30}}),
              (Colours{dark, mid, mid, 0, green, green}));
    StopDrawing();

    // What was drawn survives a resize where the sizes overlap.
    ResizeControl(1, 10, 10, 120, 40);
    ASSERT_TRUE(StartDrawingCanvas(1));
    EXPECT_EQ(OutputWidth(), 120);
    EXPECT_EQ(Points({{10, 10}, {110, 10}}), (Colours{Scarlet, White}));
    StopDrawing();

    // An image shown on the canvas; pixels outside the image stay.
    CreateImage(77, 3, 2, RGB(4, 5, 6));
    SetCanvasImage(1, 77);
    ASSERT_TRUE(StartDrawingCanvas(1));
    // The 3 by 2 image is drawn at the top left, and 10,10 lies outside it, so it keeps its
    // scarlet.
    EXPECT_EQ(Points({{2, 1}, {10, 10}}), (Colours{RGB(4, 5, 6), Scarlet}));
    StopDrawing();
    FreeImage(77);
}

TEST_F(Gui, DrawingOnImagesAndScaling)
{
    const Rgb blue = RGB(0, 0, 255);
    CreateImage(90, 40, 30, Grey);
    ASSERT_TRUE(StartDrawingImage(90));
    EXPECT_EQ(OutputWidth(), 40);
    // A box of size 2 at 2,2 covers 2 and 3, so 4,3 stays grey.
    Box(2, 2, 2, 2, White);
    Plot(5, 5, blue);
    EXPECT_EQ(Points({{3, 3}, {4, 3}}), (Colours{White, Grey}));
    // GrabImage copies 4 by 4 pixels from 2,2 of the current output into image 91. Its 0,0 is the
    // white 2,2, and its 3,3 is the blue 5,5.
    ASSERT_TRUE(GrabImage(91, 2, 2, 4, 4));
    StopDrawing();
    // Drawing on an image changes the image itself.
    EXPECT_EQ(GetImage(90)->Get(5, 5), blue);
    ASSERT_NE(GetImage(91), nullptr);
    EXPECT_EQ(GetImage(91)->Width, 4);
    EXPECT_EQ((Colours{GetImage(91)->Get(0, 0), GetImage(91)->Get(3, 3)}), (Colours{White, blue}));

    // A black and white checkerboard reduced by two comes out grey.
    Image& board = CreateImage(92, 8, 8);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            board.Set(x, y, (x + y) % 2 ? White : 0);
    ASSERT_TRUE(StartDrawingImage(90));
    // Shrinking 8 to 4 makes each output pixel stand for two white and two black pixels, so each
    // channel averages about 128.
    DrawImageScaled(92, 10, 10, 4, 4);
    for (int y = 10; y < 14; y++)
        for (int x = 10; x < 14; x++) {
            Rgb c = Point(x, y);
            EXPECT_NEAR(Red(c), 128, 1) << x << "," << y;
            EXPECT_TRUE(Red(c) == Green(c) && Green(c) == Blue(c)) << x << "," << y;
        }
    DrawImage(92, 30, 20);
    // 14,10 lies outside the scaled area and stays grey. Drawn unscaled at 30,20, the board's
    // first two pixels are black and then white.
    EXPECT_EQ(Points({{14, 10}, {30, 20}, {31, 20}}), (Colours{Grey, 0, White}));
    StopDrawing();
    for (int n : {90, 91, 92})
        FreeImage(n);
}

// A canvas can show an image as it stands: later changes of the image show,
// until the canvas is drawn on, which takes a copy first.
TEST_F(Gui, CanvasShowsAnImageWithoutACopyUntilDrawnOn)
{
    // The canvas is wider than the 10 by 10 image, so its right half lies outside the image.
    ASSERT_TRUE(CanvasControl(0, 1, 0, 0, 20, 10));
    Image& sheet = CreateImage(90, 10, 10, Grey);
    ShowImageOnCanvas(1, 90);
    sheet.Set(3, 3, White);  // after the call: shown all the same
    Image shown = GetCanvasImage(1);
    // 15,5 lies outside the image and keeps the canvas's white.
    EXPECT_EQ((Colours{shown.Get(3, 3), shown.Get(4, 4), shown.Get(15, 5)}), (Colours{White, Grey, White}));

    ASSERT_TRUE(StartDrawingCanvas(1));
    EXPECT_EQ(Point(3, 3), White);
    Plot(4, 4, 0);
    StopDrawing();
    sheet.Set(5, 5, White);  // the canvas has its own pixels now
    shown = GetCanvasImage(1);
    // Drawing took a copy of the image, so the later change at 5,5 does not show on the canvas.
    EXPECT_EQ((Colours{shown.Get(3, 3), shown.Get(4, 4), shown.Get(5, 5)}), (Colours{White, 0, Grey}));
    FreeImage(90);
}

TEST_F(Gui, TextInAFont)
{
    ASSERT_TRUE(LoadFont(1, "DejaVu Sans", 16));
    EXPECT_TRUE(IsFont(1));
    CreateImage(93, 200, 60, White);
    ASSERT_TRUE(StartDrawingImage(93));
    DrawingFont(1);
    int height = TextHeight("Hg_^");
    EXPECT_GE(height, 20);  // 16 points are 21 pixels
    EXPECT_LE(height, 32);
    EXPECT_GT(TextWidth("MM"), TextWidth("M"));
    EXPECT_EQ(TextWidth(""), 0);
    DrawText(10, 5, "H", Scarlet);
    // Ink is anything with green below 128. The white background has full green and scarlet has
    // none.
    int inked = 0, outside = 0, notRed = 0;
    for (int y = 0; y < 60; y++)
        for (int x = 0; x < 200; x++)
            if (Rgb c = Point(x, y); Green(c) < 128) {
                // The box runs from the draw point across by the text width and down by the text
                // height, so 5 is the top of the text, not its baseline.
                bool inBox = x >= 10 && x < 10 + TextWidth("H") && y >= 5 && y < 5 + height;
                (inBox ? inked : outside)++;
                notRed += Red(c) < 200;
            }
    EXPECT_GT(inked, 20);
    EXPECT_EQ(outside, 0) << "top-left placement, nothing painted around the letter";
    // Every inked pixel must be strongly red, so no dark outline or other colour is drawn.
    EXPECT_EQ(notRed, 0);
    StopDrawing();

    // Antialiased text on an image, in opaque red.
    Image& sheet = CreateImage(116, 80, 80);
    ASSERT_TRUE(StartVectorDrawing(116));
    VectorFont(1, 60.0);
    VectorColour(0xFFFFFFFFu);
    AddPathBox(0, 0, 80, 80);
    FillPath();
    EXPECT_EQ(sheet.Get(79, 79), White);
    // 0xFF0000FF gives the opaque red the comment names: red sits in the lowest byte as it does
    // for Rgb, and the top byte is also full.
    VectorColour(0xFF0000FFu);
    MovePathCursor(10, 1);
    DrawVectorText("O");
    StopVectorDrawing();
    int red = 0, grey = 0, leftOfCursor = 0;
    for (int y = 0; y < 80; y++)
        for (int x = 0; x < 80; x++) {
            int level = Green(sheet.Get(x, y));
            red += level < 40 && Red(sheet.Get(x, y)) == 255;
            // Levels between 40 and 215 can only come from partly covered edge pixels.
            grey += level > 40 && level < 215;
            // Nothing at x 5 or less may change, so the glyph starts to the right of the cursor at
            // 10.
            leftOfCursor += x <= 5 && sheet.Get(x, y) != White;
        }
    EXPECT_GT(red, 50);
    EXPECT_GT(grey, 5) << "edges are antialiased";
    EXPECT_EQ(leftOfCursor, 0);
    FreeImage(93);
    FreeImage(116);
    FreeFont(1);
    EXPECT_FALSE(IsFont(1));

    EXPECT_FALSE(RegisterFontFile("/no/such/font.ttf"));
    const char* file = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    // The installed font file is only registered where it exists.
    if (QFile::exists(file)) {
        EXPECT_TRUE(RegisterFontFile(file));
    }
}

// Qt sets the C library's locale from the environment; numbers must keep
// their full stop all the same.
TEST_F(Gui, NumbersKeepAFullStop)
{
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 2.5);
    EXPECT_STREQ(text, "2.5");
}

TEST_F(Gui, MissingNumbersDoNothing)
{
    EXPECT_EQ(WindowWidth(55), 0);
    EXPECT_EQ(GetState(999), -1);
    EXPECT_EQ(GetText(999), "");
    EXPECT_FALSE(StartDrawingCanvas(999));
    // Window 55 does not exist, so no control can be added to it.
    EXPECT_FALSE(ButtonControl(55, 5, 0, 0, 10, 10, "x"));
    // 12345 names no scroll area, so the canvas is not created.
    EXPECT_FALSE(CanvasControl(0, 6, 0, 0, 10, 10, 12345));
    EXPECT_FALSE(CreateMenuBar(3, 55));
    // Once the menu bar has failed, menu calls have nowhere to go and do nothing.
    MenuItem(5, "nowhere");
    AddShortcut(55, 'A', 1);
    Box(0, 0, 5, 5, 0);
    // With no drawing output, Box paints nothing and Point gives 0.
    EXPECT_EQ(Point(0, 0), 0u);
    // None of the calls on missing numbers queued an event.
    EXPECT_EQ(Next(), "none");
}

// Runs last: ends the layer and starts it again.
TEST_F(Gui, EndClosesEverythingAndStartsAgain)
{
    ASSERT_TRUE(ButtonControl(0, 11, 10, 10, 50, 25, "Go"));
    ASSERT_TRUE(LoadFont(0, "DejaVu Sans", 10));
    const std::string file = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    // The font file must exist here, because the restart below depends on registering it a second
    // time.
    ASSERT_TRUE(RegisterFontFile(file));
    // EndGui removes windows, controls and loaded fonts, as the checks that follow show.
    EndGui();
    EXPECT_FALSE(GuiRunning());
    EXPECT_FALSE(IsWindow(0));
    EXPECT_FALSE(IsControl(11));
    EXPECT_FALSE(IsFont(0));
    ASSERT_TRUE(InitGui());
    ASSERT_TRUE(OpenWindow(0, 10, 10, 100, 100, "Again", WindowTitleBar));
    EXPECT_EQ(WindowWidth(0), 100);
    // Registering the same file succeeds again after the restart, because the earlier registration
    // went away with the application.
    EXPECT_TRUE(RegisterFontFile(file)) << "the fonts added went with the application";
}

}  // namespace
