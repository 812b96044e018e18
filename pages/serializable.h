// SPDX-License-Identifier: GPL-3.0-or-later
// Objects that write and read themselves with the binary file streams.
#pragma once

class CBinaryOutFile;
class CBinaryInFile;

class CSerializable {
 public:
  // Both let the streams' text errors pass through to the caller.
  virtual void Serialize(CBinaryOutFile& out) = 0;
  virtual void DeSerialize(CBinaryInFile& in) = 0;

 protected:
  ~CSerializable() = default;  // never deleted through this interface
};
