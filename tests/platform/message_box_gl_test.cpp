/*
 * Drives the X11 message box as a player would. The box blocks its caller until it is closed, so
 * one thread shows it while another finds its window by caption and sends it events over a
 * separate display connection. In the tests with a game window the roles swap: the box runs on the
 * test's own thread, beside SDL, and the user acts from the second one. Standard error is captured
 * before each box opens, because the box's text is written there too.
 */
#include <gtest/gtest.h>

// The X headers come after gtest: their macros (None, Bool) clash with its names.
#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "base/leak_check_pause.h"
#include "platform/message_box.h"
#include "platform/single_instance.h"
#include "platform/window_services.h"
#include "tests/support/file_fixtures.h"

namespace karvossa {
namespace {

// unique_ptr does not call its deleter on a null pointer, so a connection that failed to open in
// SetUp needs no special case.
struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

// Shows a box on another thread and plays the user through a connection of its own.
class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    user_.reset(XOpenDisplay(nullptr));
    ASSERT_TRUE(user_);
  }

  // The lambda copies the caption and the owner because the thread outlives this call. Join box_
  // before calling this again: assigning to a thread that is still joinable ends the program.
  void show(const std::string& caption, unsigned long owner) {
    box_ = std::thread([caption, owner] { showMessageBox("Something went wrong.\nSecond line.", caption, owner); });
  }

  // The box's window once it is on screen (0 when it never shows; the wait is bounded only against a hang).
  Window waitForBox(const std::string& caption) {
    for (int round = 0; round < 1000; ++round) {
      Window root = 0;
      Window parent = 0;
      Window* children = nullptr;
      unsigned count = 0;
      Window found = 0;
      // This looks at direct children of the root window, so it finds the box as long as no window
      // manager has moved it into a frame.
      if (XQueryTree(user_.get(), DefaultRootWindow(user_.get()), &root, &parent, &children, &count) != 0) {
        for (unsigned i = 0; i < count && found == 0; ++i) {
          char* name = nullptr;
          XWindowAttributes attributes;
          if (XFetchName(user_.get(), children[i], &name) != 0 && name != nullptr) {
            // A window can carry its caption before it is mapped, so the name alone does not show
            // that the box is on screen.
            if (caption == name && XGetWindowAttributes(user_.get(), children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable) {
              found = children[i];
            }
            XFree(name);
          }
        }
        if (children != nullptr) XFree(children);
      }
      if (found != 0) return found;
      usleep(10000);
    }
    return 0;
  }

  // The event goes straight to the box's window, so it needs neither the keyboard focus nor a
  // change to the real keyboard state. Key events carry a keycode, hence the translation from the
  // keysym. Without the flush the request could stay in Xlib's buffer while the test waits in
  // join.
  void pressKey(Window box, KeySym key) {
    XEvent event = {};
    event.xkey.type = KeyPress;
    event.xkey.window = box;
    event.xkey.root = DefaultRootWindow(user_.get());
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(user_.get(), key);
    XSendEvent(user_.get(), box, True, KeyPressMask, &event);
    XFlush(user_.get());
  }

  void click(Window box) {
    XEvent event = {};
    event.xbutton.type = ButtonPress;
    event.xbutton.window = box;
    event.xbutton.root = DefaultRootWindow(user_.get());
    event.xbutton.button = Button1;
    // The position is relative to the box's own top left corner, not to the screen.
    event.xbutton.x = 10;
    event.xbutton.y = 10;
    event.xbutton.same_screen = True;
    XSendEvent(user_.get(), box, True, ButtonPressMask, &event);
    XFlush(user_.get());
  }

  std::unique_ptr<Display, DisplayCloser> user_;
  std::thread box_;
};

TEST_F(MessageBoxTest, ReturnEscapeOrAClickCloseTheBox) {
  const std::pair<const char*, std::function<void(Window)>> closers[] = {
      {"Return", [this](Window box) { pressKey(box, XK_Return); }},
      {"Escape", [this](Window box) { pressKey(box, XK_Escape); }},
      {"Click", [this](Window box) { click(box); }},
  };
  for (const auto& [name, close] : closers) {
    // A caption for each round keeps waitForBox from picking up a window of the round before.
    const std::string caption = std::string("Karvossa test ") + name;
    ::testing::internal::CaptureStderr();
    show(caption, 0);
    const Window box = waitForBox(caption);
    ASSERT_NE(box, 0u) << name;
    // A key other than the three leaves it open.
    pressKey(box, XK_a);
    close(box);
    box_.join();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), caption + ": Something went wrong.\nSecond line.\n");
  }
}

// A copy that the game folder's lock refuses tells why until the player closes the box, and meanwhile holds no
// lock of its own user and display: the next start there must not be turned away without a word.
TEST_F(MessageBoxTest, ACopyRefusedByItsFolderHoldsNoLockWhileItTellsWhy) {
  testing::ScratchDirectory folder;
  testing::ScratchDirectory firstRuntime;
  testing::ScratchDirectory secondRuntime;
  // The two copies have different runtime folders and instance names and share just the folder
  // lock, so it is that lock which refuses the second.
  SingleInstance first(firstRuntime.path(), makeInstanceName(1, 1), folder.at(kFolderLockName));
  ASSERT_FALSE(first.isAnotherInstanceRunning());
  SingleInstance second(secondRuntime.path(), makeInstanceName(1, 2), folder.at(kFolderLockName));
  bool refused = false;
  ::testing::internal::CaptureStderr();
  box_ = std::thread([&] { refused = second.isAnotherInstanceRunning(); });
  const Window box = waitForBox("Karvossa");
  // When no box appears the thread is still joined, and the failure is reported by the checks
  // after the join.
  if (box != 0) {
    // Without O_CREAT this succeeds only if the lock file already exists.
    const int lock = open(second.lockPath().c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_GE(lock, 0) << "the copy took no lock of its own";
    // flock ties a lock to the open file description, so this fresh descriptor would conflict with
    // a lock held through another one, even within the same process.
    EXPECT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0) << "held while the box is shown";
    close(lock);
    pressKey(box, XK_Return);
  }
  box_.join();
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(kRunningInThisFolderText), std::string::npos);
  EXPECT_NE(box, 0u);
  EXPECT_TRUE(refused);
}

// A server without the "fixed" font (its font path is a folder of no fonts) still shows the box in its default
// font, and the box gives that font back without an X error, which would end the program.
TEST_F(MessageBoxTest, WithoutTheFixedFontTheBoxStillShowsAndReturns) {
  testing::ScratchDirectory noFonts;
  // The first line of fonts.dir gives the number of fonts listed, here none, which makes the
  // folder a valid but empty font path entry.
  testing::writeBytes(noFonts.at("fonts.dir"), "0\n");
  int savedCount = 0;
  // The font path belongs to the server, not to this connection, so it is saved here and put back
  // at the end; otherwise later boxes would find no fonts either.
  char** saved = XGetFontPath(user_.get(), &savedCount);
  char* path[] = {const_cast<char*>(noFonts.path().c_str())};
  XSetFontPath(user_.get(), path, 1);
  XSync(user_.get(), False);
  ASSERT_EQ(XLoadQueryFont(user_.get(), "fixed"), nullptr);

  ::testing::internal::CaptureStderr();
  show("Karvossa no font", 0);
  const Window box = waitForBox("Karvossa no font");
  ASSERT_NE(box, 0u);
  pressKey(box, XK_Return);
  box_.join();
  ::testing::internal::GetCapturedStderr();
  XSetFontPath(user_.get(), saved, savedCount);
  XFreeFontPath(saved);
  XSync(user_.get(), False);
}

TEST_F(MessageBoxTest, TheBoxIsATransientDialogOfItsOwner) {
  const Window owner = XCreateSimpleWindow(user_.get(), DefaultRootWindow(user_.get()), 0, 0, 100, 100, 0, 0, 0);
  // The box is shown through another connection, so the server must have created the owner before
  // its id is used there.
  XSync(user_.get(), False);
  ::testing::internal::CaptureStderr();
  show("Karvossa owned", owner);
  const Window box = waitForBox("Karvossa owned");
  ASSERT_NE(box, 0u);
  Window transientFor = 0;
  EXPECT_NE(XGetTransientForHint(user_.get(), box, &transientFor), 0);
  EXPECT_EQ(transientFor, owner);

  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // The length of 1 counts 32-bit units, so at most one atom is fetched.
  ASSERT_EQ(XGetWindowProperty(user_.get(), box, XInternAtom(user_.get(), "_NET_WM_WINDOW_TYPE", False), 0, 1, False,
                               XA_ATOM, &type, &format, &count, &after, &data),
            Success);
  ASSERT_EQ(count, 1u);
  // Xlib returns data of format 32 as an array of long, whatever the size of long, which is why
  // the cast is to Atom and not to a 32-bit type.
  EXPECT_EQ(reinterpret_cast<Atom*>(data)[0], XInternAtom(user_.get(), "_NET_WM_WINDOW_TYPE_DIALOG", False));
  XFree(data);

  pressKey(box, XK_Return);
  box_.join();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Karvossa owned: Something went wrong.\nSecond line.\n");
  XDestroyWindow(user_.get(), owner);
}

TEST_F(MessageBoxTest, TheGameWindowOwnsTheBoxAndLetsGoOfTheInput) {
  {
    const LeakCheckPause libraryStartUp;
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
    ASSERT_NE(SDL_SetVideoMode(320, 240, 0, SDL_OPENGL), nullptr) << SDL_GetError();
  }
  // The grab is off by default, so without this line the check for SDL_GRAB_OFF would prove
  // nothing.
  SDL_WM_GrabInput(SDL_GRAB_ON);
  const unsigned long game = gameWindowId();
  ASSERT_NE(game, 0u);
  // The box runs here, where SDL lives; the user answers from another thread.
  Window transientFor = 0;
  // The user has to be started first, since showMessageBox does not return before the box is
  // closed. transientFor is written on that thread and read after the join.
  std::thread user([&] {
    const Window box = waitForBox("Karvossa game");
    if (box == 0) return;
    XGetTransientForHint(user_.get(), box, &transientFor);
    pressKey(box, XK_Return);
  });
  ::testing::internal::CaptureStderr();
  // No owner is passed, and the check below expects the game window in its place.
  showMessageBox("Fatal.", "Karvossa game");
  ::testing::internal::GetCapturedStderr();
  user.join();
  EXPECT_EQ(transientFor, game);
  EXPECT_EQ(SDL_WM_GrabInput(SDL_GRAB_QUERY), SDL_GRAB_OFF);
  SDL_Quit();
}

// A quit that reaches SDL while the box is open (SIGTERM from a logout, the game window closed) ends the box, and
// stays queued so that the main loop ends too.
TEST_F(MessageBoxTest, AQuitRequestEndsTheBoxAndStaysQueued) {
  {
    const LeakCheckPause libraryStartUp;
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
    ASSERT_NE(SDL_SetVideoMode(320, 240, 0, SDL_OPENGL), nullptr) << SDL_GetError();
  }
  const unsigned long game = gameWindowId();
  ASSERT_NE(game, 0u);
  const std::pair<const char*, std::function<void()>> quits[] = {
      {"SIGTERM", [] { kill(getpid(), SIGTERM); }},
      {"window closed",
       [this, game] {
         XEvent event = {};
         event.xclient.type = ClientMessage;
         event.xclient.window = game;
         event.xclient.message_type = XInternAtom(user_.get(), "WM_PROTOCOLS", False);
         event.xclient.format = 32;
         event.xclient.data.l[0] = static_cast<long>(XInternAtom(user_.get(), "WM_DELETE_WINDOW", False));
         event.xclient.data.l[1] = CurrentTime;
         // With an empty event mask the server delivers the event to the client that created the
         // window, which is SDL, just as a window manager's close request would arrive.
         XSendEvent(user_.get(), game, False, NoEventMask, &event);
         XFlush(user_.get());
       }},
  };
  for (const auto& [name, quit] : quits) {
    SCOPED_TRACE(name);
    bool shown = false;
    // This user presses no key, so the quit request is what has to end the box. It is sent even if
    // the box was not found, and shown reports that after the join.
    std::thread user([&] {
      shown = waitForBox("Karvossa quit") != 0;
      quit();
    });
    ::testing::internal::CaptureStderr();
    showMessageBox("Fatal.", "Karvossa quit");
    ::testing::internal::GetCapturedStderr();
    user.join();
    EXPECT_TRUE(shown);
    SDL_Event event;
    // SDL_PeepEvents does not gather new events, so the quit must already be queued. SDL_GETEVENT
    // also removes it, which keeps it from ending the next round's box.
    EXPECT_EQ(SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUITMASK), 1);
  }
  SDL_Quit();
}

TEST(MessageBoxWithoutDisplay, WritesToStderrAndReturns) {
  const char* display = std::getenv("DISPLAY");
  // The value is copied because setenv may invalidate what getenv returned; afterwards the pointer
  // just tells a variable that was set from one that was not.
  const std::string saved = display != nullptr ? display : "";
  setenv("DISPLAY", ":32123", 1);
  ::testing::internal::CaptureStderr();
  showMessageBox("Sorry, no display.", "Karvossa", 0);
  const std::string output = ::testing::internal::GetCapturedStderr();
  if (display != nullptr) {
    setenv("DISPLAY", saved.c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
  EXPECT_EQ(output, "Karvossa: Sorry, no display.\n");
}

}  // namespace
}  // namespace karvossa
