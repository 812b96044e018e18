#include "pages/page_counter.h"

#include "screens/catalogue.h"

CPageCounter currentPage;

// Page 1, the page of "\save5\page01.sav".
CPageCounter::CPageCounter() : m_index{0} {}

CPageCounter::~CPageCounter() = default;

void CPageCounter::NextPage() { m_index = (m_index + 1) % PageCount; }

void CPageCounter::PrevPage() { m_index = (m_index + PageCount - 1) % PageCount; }
