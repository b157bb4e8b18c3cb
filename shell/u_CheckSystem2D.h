// u_CheckSystem2D: the start-up questions to the system (through the platform's probes) and the
// completeness check of the data folder against its list "FILELIST.TXT".
#pragma once

#include <string>

#include "platform/system_probes.h"

// True when "FILELIST.TXT" exists, its first line counts the lines after it, and every listed
// file exists. Every listed file is looked at, also after a failure.
bool CheckFileList();

// What keeps the check from succeeding, naming the list and the line ("FILELIST.TXT, line 7:
// 'Sounds\\x.Q7V' is missing"), in Windows-1252; empty when the check succeeds. The first
// fault is told.
std::string FileListFault();
