#pragma once
// Fills a window from data. The factory keeps a slot for one and passes the data of an open
// to it; no window of the game attaches one yet.
#include "engine/json/json.h"

class IWinPresenter {
public:
  virtual ~IWinPresenter() = default;
  virtual void Init(const eng::Json& data) = 0;
};
