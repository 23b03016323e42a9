#pragma once
// Which piece lies on each place of a puzzle board, and the moves that carry
// pieces between places: a turn of k places one step along their cycle and
// the swap of two places. Boards start from their solved layout (piece i on
// place i) or from a layout given place by place, and a fixed scramble is a
// list of such moves applied at once.
#include <initializer_list>
#include <span>

class CPlaceMap {
 public:
  static constexpr int kMaxPlaces = 32;

  // count places, piece i on place i (at most kMaxPlaces; the rest is cut).
  void Reset(int count);
  // The layout place by place: pieces[p] lies on place p.
  void Set(std::initializer_list<int> pieces);
  // Lays one piece on one place (nothing for a place off the board).
  void Put(int place, int piece) {
    if (OnBoard(place)) mPieces[place] = piece;
  }

  int Count() const { return mCount; }
  // The piece on a place; -1 for a place off the board.
  int PieceAt(int place) const;
  // The place a piece lies on; -1 when it is on none.
  int PlaceOf(int piece) const;
  bool Holds(int place, int piece) const { return PieceAt(place) == piece; }
  // Every place p holds piece p.
  bool IsSolved() const;

  // The piece on places[i] goes to places[i + 1], the last one's to
  // places[0].
  void TurnForward(std::span<const int> places);
  // The other way: the piece on places[i + 1] goes to places[i], the first
  // one's to the last place.
  void TurnBack(std::span<const int> places);
  void Swap(int a, int b);

 private:
  bool OnBoard(int place) const { return place >= 0 && place < mCount; }

  int mPieces[kMaxPlaces] = {};
  int mCount = 0;
};
