// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures with words come once per language: another language's are in
// a folder of its own inside data5 ("\data5\de\b0015.dat" beside the English
// "\data5\b0015.dat"), and the dialogs' backgrounds, English bitmap
// resources, are data images there too. Each picture a language lacks comes
// in English.
#pragma once

#include <string>

// The file to read for the picture `name` ("\data5\b0015.dat"): the
// interface language's when the album has one, else `name` itself.
std::string PictureInLanguage(const std::string& name);

// The interface language's data image of a dialog background resource
// ("NewStkrDialogBkg"); empty when the language has none (English always).
std::string DialogPictureInLanguage(const char* resource);
