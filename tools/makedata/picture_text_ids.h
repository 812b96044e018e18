// SPDX-License-Identifier: GPL-3.0-or-later
// The ids of the words drawn into the pictures (tools/makedata/picture_texts.rc).
#pragma once

// Numbers the texts from 1 to 22 without gaps or repeats; an id must mean the same text in each
// language's table, because a missing translation is replaced by the English text of the same
// number.
#define IDP_NEW_HEADING 1
#define IDP_NEW_CLICK 2
#define IDP_NEW_RIGHT_CLICK 3
#define IDP_MOVE_HEADING 4
#define IDP_MOVE_HOLD 5
#define IDP_FLIP_HEADING 6
#define IDP_FLIP_CLICK 7
#define IDP_FLIP_RIGHT_CLICK 8
#define IDP_REMOVE_HEADING 9
#define IDP_REMOVE_CLICK 10
#define IDP_REMOVE_RIGHT_CLICK 11
#define IDP_FULL_HEADING 12
#define IDP_FULL_TAKE_OFF 13
#define IDP_FULL_TURN 14
#define IDP_VERSION 15
#define IDP_CREDIT_PICTURES 16
#define IDP_CREDIT_LETTERS 17
#define IDP_CREDIT_SONG 18
#define IDP_BYE 19
#define IDP_GO 20
#define IDP_PAGE 21
#define IDP_TITLE 22
