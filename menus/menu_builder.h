// The menu builder: applies a page's script to the panel, and the generic behaviour of the
// panel's controls (click routing, navigation by action tags, hover help, volume readout).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "controls/control.h"
#include "platform/input_events.h"


// The menu state, one program-wide instance.
struct TMenuState {
  std::uint8_t CurrentMenu = 1;   // the page shown; callers set it before each build
  std::uint8_t MenuExitCode = 0;  // the page's end line; 0 = none
  bool MenuReady = false;         // the last build ran to its end
  bool HoverHelp = false;         // controls show their hint in Label2 on hover
  std::string MenuImageName;      // the background now in MenuImage, relative to "Menu\"
  bool NameEntryEnabled = false;  // the page shows the player-name field in Label1
  bool NameEditing = false;       // the name field is being edited
  std::string NameBuffer;         // the text being edited in the name field
};

inline TMenuState MenuState;

// Where the menus hand over to the page actions and to the main window's transitions. The page
// actions install the Run hooks, the main window ToggleMenu; an unset hook does nothing (and an
// unset exit hook lets the page be left).
struct TMenuHooks {
  std::function<void(std::uint8_t menu, std::uint8_t code)> RunStartAction;
  std::function<void(std::uint8_t menu, std::uint8_t code)> RunButtonAction;
  std::function<void(std::uint8_t menu, std::uint8_t code)> RunListAction;
  std::function<void(std::uint8_t menu, std::uint8_t code)> RunOptionAction;
  // Whether the page may be left.
  std::function<bool(std::uint8_t exitCode)> RunExitHook;
  std::function<void(bool nameEntry)> ToggleMenu;
};

inline TMenuHooks MenuHooks;

void RunStartAction(std::uint8_t menu, std::uint8_t code);
void RunButtonAction(std::uint8_t menu, std::uint8_t code);
void RunListAction(std::uint8_t menu, std::uint8_t code);
void RunOptionAction(std::uint8_t menu, std::uint8_t code);
bool RunExitHook(std::uint8_t exitCode);

// Builds page m on the panel of MenuControls(); it neither shows nor hides the panel. A script
// error stops the build at its line (the error names the script and the line); what was applied
// stays and MenuReady stays clear.
void BuildMenu(std::uint8_t m);

// Event handlers of the panel's controls. The option boxes, lists and the track bar share the
// buttons' hover handlers (the track bar only the entering one).
void MenuPanelClose(TControl& Sender);
void Button1Click(TControl& Sender);
void Button1MouseEnter(TControl& Sender);
void Button1MouseLeave(TControl& Sender);
void ListBox1ListBoxClick(TControl& Sender);
void CheckRadioBox1Click(TControl& Sender);
void CheckRadioBox1MouseDown(TControl& Sender, TMouseButton Button, int X, int Y);
void Label1Click(TControl& Sender);
void Trackbar1Change(TControl& Sender);
