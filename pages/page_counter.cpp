// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/page_counter.h"

#include "settings/file_catalogue.h"

namespace {

// Holds the shown page's number in one shared counter that turns in a ring.
constexpr int FirstPage = PageSaveFiles.FirstNumber();
constexpr int LastPage = FirstPage + NumberOfPages - 1;

}  // namespace

CPageCounter currentPage;

// The page of "\save5\page01.sav".
CPageCounter::CPageCounter() : m_index{FirstPage} {}

CPageCounter::~CPageCounter() = default;

// With pages 1 to 3, 3 leads to 1; >= also wraps an index SetIndex put beyond the last.
void CPageCounter::NextPage() { m_index = m_index >= LastPage ? FirstPage : m_index + 1; }

void CPageCounter::PrevPage() { m_index = m_index <= FirstPage ? LastPage : m_index - 1; }
