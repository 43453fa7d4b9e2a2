#pragma once
// Our stand-in for the publisher's game SDK: level started and finished notifications.
class PublisherSdk {
public:
  static void GameStarted(int levelNum);
  static void GameFinished(bool isWin);
};
