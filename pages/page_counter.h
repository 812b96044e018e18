// SPDX-License-Identifier: GPL-3.0-or-later
// Which page of the album is shown: its page number, by which the catalogue's
// page tables are indexed, wrapping around at both ends.
#pragma once

class CPageCounter {
 public:
  CPageCounter();
  virtual ~CPageCounter();

  void NextPage();
  void PrevPage();
  int GetIndex() const { return m_index; }
  void SetIndex(int index) { m_index = index; }

 private:
  int m_index;
};

extern CPageCounter currentPage;
