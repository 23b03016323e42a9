#pragma once
// The two picks of a pick-two-and-swap puzzle: the first click takes the
// first pick, the next one the second; a first pick without a partner can
// be dropped again. Once both are taken the puzzle swaps the two and clears
// the pair.
class CPickPair {
 public:
  void Clear() { mFirst = mSecond = -1; }
  // Takes the first pick when there is none, else the second when that is
  // free; a full pair takes nothing. True when the pick was taken.
  bool Pick(int slot);
  // Drops the first pick, when it is this slot and still has no partner.
  void Drop(int slot);

  int First() const { return mFirst; }
  int Second() const { return mSecond; }
  bool HasFirst() const { return mFirst != -1; }
  bool IsFull() const { return mFirst != -1 && mSecond != -1; }

 private:
  int mFirst = -1;
  int mSecond = -1;
};
