/*
 * Tracks which piece lies on which place of a small board, solved when each piece's number equals
 * its place.
 */
#include "Levels/Pieces/PlaceMap.h"

#include <algorithm>
#include <utility>

void CPlaceMap::Reset(int count) {
  // The clamp keeps later indexing inside the fixed array; Reset leaves the board solved.
  mCount = std::clamp(count, 0, kMaxPlaces);
  for (int p = 0; p < mCount; ++p) mPieces[p] = p;
}

void CPlaceMap::Set(std::initializer_list<int> pieces) {
  mCount = 0;
  for (int piece : pieces) {
    if (mCount == kMaxPlaces) break;
    mPieces[mCount++] = piece;
  }
}

int CPlaceMap::PieceAt(int place) const { return OnBoard(place) ? mPieces[place] : -1; }

int CPlaceMap::PlaceOf(int piece) const {
  for (int p = 0; p < mCount; ++p)
    if (mPieces[p] == piece) return p;
  return -1;
}

bool CPlaceMap::IsSolved() const {
  for (int p = 0; p < mCount; ++p)
    if (mPieces[p] != p) return false;
  return true;
}

void CPlaceMap::TurnForward(std::span<const int> places) {
  // Places are checked before anything moves, so one bad place leaves the board untouched.
  if (places.size() < 2 || !std::all_of(places.begin(), places.end(), [&](int p) { return OnBoard(p); })) return;
  // Saved because the shift overwrites it: pieces 5, 6, 7 on the listed places become 7, 5, 6.
  const int last = mPieces[places.back()];
  for (size_t i = places.size() - 1; i > 0; --i) mPieces[places[i]] = mPieces[places[i - 1]];
  mPieces[places.front()] = last;
}

void CPlaceMap::TurnBack(std::span<const int> places) {
  if (places.size() < 2 || !std::all_of(places.begin(), places.end(), [&](int p) { return OnBoard(p); })) return;
  // The reverse turn: 7, 5, 6 becomes 5, 6, 7 again.
  const int first = mPieces[places.front()];
  for (size_t i = 0; i + 1 < places.size(); ++i) mPieces[places[i]] = mPieces[places[i + 1]];
  mPieces[places.back()] = first;
}

void CPlaceMap::Swap(int a, int b) {
  if (OnBoard(a) && OnBoard(b)) std::swap(mPieces[a], mPieces[b]);
}
