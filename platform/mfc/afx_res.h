// Command and string ids that the class library reserves for the standard
// edit commands and the application title.
#pragma once

#define AFX_IDS_APP_TITLE 0xE000

#define ID_EDIT_CLEAR 0xE120
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_SELECT_ALL 0xE12A
