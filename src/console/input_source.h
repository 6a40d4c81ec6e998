#pragma once
// The keys that come before the keyboard's: answers that the program gives for the game master
// (a replayed journal's, a prepared one's) go in ahead of the keys he types, through the same
// dialogues, and the source learns when the program is about to wait for him. One source at a
// time; without one the keyboard answers alone.

inline constexpr int kFromKeyboard = -1;

class InputSource {
 public:
  // The next key of the answer in hand, or kFromKeyboard when the keyboard's keys come next. A
  // source may stop the run instead: a dialogue that wants more keys than an answer holds did
  // not take it as it stands.
  virtual int NextKey() = 0;
  // While true, a wait for Enter (a screen shown to be read) passes at once.
  virtual bool PassesEnterWaits() = 0;
  // The program is about to block waiting for a key and no key is waiting: what the source
  // holds back for this moment goes out now, just before the screen is written.
  virtual void BeforeWait() = 0;

 protected:
  ~InputSource() = default;
};

// nullptr: the keyboard alone.
void SetInputSource(InputSource* source);
InputSource* CurrentInputSource();
