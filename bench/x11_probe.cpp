// A measuring aid for bench/idle.sh on an X display: how long a program takes from its start to a
// settled first picture, and a click on the screen to its first change, read from the screen.
//   x11_probe reference FILE X0 Y0 X1 Y1             the sample pixels of that screen area now
//   x11_probe launch FILE X0 Y0 X1 Y1 -- COMMAND...  starts COMMAND, prints its pid and the
//                                       milliseconds until the area matches FILE (-1 after 10 s);
//                                       the points FILE marks "x" are not compared
//   x11_probe click X Y                   clicks at (X, Y), prints the milliseconds until the
//                                         screen around it changes (or -1 after 2 s)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

constexpr int kGrid = 16;  // sample points per side of the area

struct TArea {
  int Left, Top, Right, Bottom;
};

double MsSince(TClock::time_point start) {
  return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

// The pixels of a kGrid x kGrid grid over the area.
std::vector<unsigned long> Samples(Display* display, const TArea& a) {
  const int width = a.Right - a.Left, height = a.Bottom - a.Top;
  XImage* image = XGetImage(display, DefaultRootWindow(display), a.Left, a.Top, width, height,
                            AllPlanes, ZPixmap);
  std::vector<unsigned long> pixels;
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i)
      pixels.push_back(
          XGetPixel(image, (2 * i + 1) * width / (2 * kGrid), (2 * j + 1) * height / (2 * kGrid)));
  XDestroyImage(image);
  return pixels;
}

TArea AreaOf(char** argv) {
  return {std::stoi(argv[0]), std::stoi(argv[1]), std::stoi(argv[2]), std::stoi(argv[3])};
}

// A point of the reference; points marked "x" in its file (they differ between starts, as a
// random deal does) are left out.
struct TPoint {
  unsigned long Pixel;
  bool Counted;
};

// Nine tenths of the counted points as in the reference: a clock or a cursor may differ.
bool Matches(const std::vector<unsigned long>& now, const std::vector<TPoint>& reference) {
  if (now.size() != reference.size()) return false;
  std::size_t same = 0, counted = 0;
  for (std::size_t k = 0; k < now.size(); ++k) {
    if (!reference[k].Counted) continue;
    ++counted;
    same += now[k] == reference[k].Pixel ? 1 : 0;
  }
  return counted > 0 && same * 10 >= counted * 9;
}

int Reference(Display* display, const char* file, const TArea& area) {
  std::ofstream out(file);
  for (const unsigned long p : Samples(display, area)) out << p << '\n';
  return out ? 0 : 1;
}

int Launch(Display* display, const char* file, const TArea& area, char** command) {
  std::vector<TPoint> reference;
  std::ifstream in(file);
  for (std::string p; in >> p;)
    reference.push_back(p == "x" ? TPoint{0, false} : TPoint{std::stoul(p), true});
  const TClock::time_point start = TClock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    // The caller reads this program's output to its end: the command must not hold it open.
    freopen("/dev/null", "w", stdout);
    execvp(command[0], command);
    _exit(127);
  }
  while (MsSince(start) < 10000) {
    if (Matches(Samples(display, area), reference)) {
      std::printf("%d %.1f\n", pid, MsSince(start));
      return 0;
    }
    usleep(2000);
  }
  std::printf("%d -1\n", pid);
  return 0;
}

std::vector<unsigned long> Around(Display* display, int x, int y) {
  constexpr int kReach = 40;
  const Window root = DefaultRootWindow(display);
  XImage* image =
      XGetImage(display, root, x - kReach, y - kReach, 2 * kReach, 2 * kReach, AllPlanes, ZPixmap);
  std::vector<unsigned long> pixels;
  for (int j = 0; j < 2 * kReach; ++j)
    for (int i = 0; i < 2 * kReach; ++i) pixels.push_back(XGetPixel(image, i, j));
  XDestroyImage(image);
  return pixels;
}

int Click(Display* display, int x, int y) {
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XSync(display, False);
  usleep(300000);  // the hover settles first
  const std::vector<unsigned long> before = Around(display, x, y);
  const TClock::time_point start = TClock::now();
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
  while (MsSince(start) < 2000) {
    if (Around(display, x, y) != before) {
      std::printf("%.1f\n", MsSince(start));
      return 0;
    }
  }
  std::printf("-1\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::cerr << "x11_probe: no display\n";
    return 2;
  }
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "reference" && argc == 7) return Reference(display, argv[2], AreaOf(argv + 3));
  if (what == "launch" && argc > 8 && std::strcmp(argv[7], "--") == 0)
    return Launch(display, argv[2], AreaOf(argv + 3), argv + 8);
  if (what == "click" && argc == 4) return Click(display, std::stoi(argv[2]), std::stoi(argv[3]));
  std::cerr
      << "usage: x11_probe reference FILE AREA | launch FILE AREA -- COMMAND... | click X Y\n";
  return 2;
}
