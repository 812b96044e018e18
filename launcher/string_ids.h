// SPDX-License-Identifier: GPL-3.0-or-later
// Ids of the gumleaf5 command's texts in its STRINGTABLE (launcher/strings.rc).
#pragma once

#define IDS_CANNOT_OPEN_ROOT 1
#define IDS_CANNOT_MAKE 2
#define IDS_CANNOT_LOOK_AT 3
#define IDS_CANNOT_OPEN 4
#define IDS_CANNOT_LINK 5
#define IDS_NOT_A_FOLDER 10
#define IDS_ON_THE_WAY_NOT_YOURS 11
#define IDS_ON_THE_WAY_WRITABLE 12
#define IDS_LINK_LEADS_NOWHERE 13
#define IDS_ALBUM_FOLDER_LINK 20
#define IDS_ALBUM_FOLDER_NOT_YOURS 21
#define IDS_ALBUM_FOLDER_WRITABLE 22
#define IDS_CHANGED_WHILE_CHECKED 23
#define IDS_NO_HOME 24
#define IDS_CANNOT_ENTER 30
#define IDS_CANNOT_START 31
