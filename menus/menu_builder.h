// The menu builder: applies a page's script to the panel, and the generic behaviour of the
// panel's controls (click routing, navigation by action tags, hover help, volume readout).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "controls/control.h"
#include "menus/menu_state.h"
#include "platform/input_events.h"

void RunStartAction(std::uint8_t menu, std::uint8_t code);
void RunButtonAction(std::uint8_t menu, std::uint8_t code);
void RunListAction(std::uint8_t menu, std::uint8_t code);
void RunOptionAction(std::uint8_t menu, std::uint8_t code);
bool RunExitHook(std::uint8_t exitCode);

// Builds page m on the panel of MenuControls(); it neither shows nor hides the panel. A script
// error stops the build at its line (a script without any section is an error too); the error
// names the script and the line, what was applied stays, and MenuReady stays clear. When no
// button is left to leave the page, the panel offers only "back to the game" and "quit" (as the
// quit page).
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
