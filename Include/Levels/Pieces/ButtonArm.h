#pragma once
// Arming on button up: a puzzle takes no clicks until it has seen a frame
// with the left button up, so the click (or the held button) that brought
// the player into the scene is not taken as a move.
class CButtonArm {
 public:
  void Disarm() { mArmed = false; }
  // Call once a frame before taking clicks; true once armed (it arms in the
  // first frame in which the button is up and stays armed).
  bool Update(bool buttonUp) {
    if (!mArmed && buttonUp) mArmed = true;
    return mArmed;
  }
  // The same with the engine's left button.
  bool Update();
  bool IsArmed() const { return mArmed; }

 private:
  bool mArmed = false;
};
