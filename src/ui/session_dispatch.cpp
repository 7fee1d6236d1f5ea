// The session's life as the transport sees it: what the browser sends besides events, the
// idle time-out, the end, and the files it may fetch. Requests themselves: ui/protocol.cpp.
#include "ui/session_dispatch.h"

#include <algorithm>
#include <cstdio>

#include "ui/upload.h"

namespace ui {

// Replaces the whole list, including this session's own earlier writes; the map leaves cookies_
// sorted by name.
void SessionDispatch::setBrowserCookies(std::map<std::string, std::string, std::less<>> cookies) {
  session_.cookies_.assign(cookies.begin(), cookies.end());
}

void SessionDispatch::setPageQuery(std::string query) { session_.pageQuery_ = std::move(query); }

void SessionDispatch::setClientAddress(std::string address) {
  session_.clientAddress_ = std::move(address);
}

void SessionDispatch::end() {
  if (session_.ended_) return;
  session_.ended_ = true;
  // Nothing is fetched through an ended session: what it published is let go now.
  session_.resources_.clear();
  // Moving the handlers out empties onEnd_, so each runs once; a failing std::exception is logged
  // and the rest still run.
  auto handlers = std::move(session_.onEnd_);
  for (auto& handler : handlers) {
    try {
      handler();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "ui: session end handler failed: %s\n", e.what());
    }
  }
}

// Returns true when the session has ended. Example: with idleSince 0 and a cap of 3600000, a hook
// returning 900000 at t = 600000 sets the deadline to 1500000. Once the cap has passed, the hook
// is no longer asked.
bool SessionDispatch::expireIfIdle() {
  Session& s = session_;
  if (s.ended_) return true;
  const std::int64_t t = s.now();
  if (t < s.deadline_) return false;
  if (s.timeoutHook_ && t - s.idleSince_ < s.app_->idleCapMs) {
    int extension = s.timeoutHook_(s);
    if (extension > 0) {
      s.deadline_ = std::min(t + extension, s.idleSince_ + s.app_->idleCapMs);
      return false;
    }
  }
  end();
  return true;
}

// Returns the largest maxBytes among shown Upload widgets on visible forms, or 0 when there are
// none.
std::size_t SessionDispatch::uploadLimit() const {
  std::size_t limit = 0;
  for (const auto& form : session_.forms_) {
    if (!form->visible()) continue;
    for (const Widget* widget : form->widgets())
      if (auto* upload = dynamic_cast<const Upload*>(widget); upload && upload->shown())
        limit = std::max(limit, upload->maxBytes());
  }
  return limit;
}

void SessionDispatch::resourceSent(std::string_view id) {
  auto& resources = session_.resources_;
  auto it = resources.find(id);
  if (it == resources.end()) return;
  // A viewed file gets a fresh touch, while a download is withdrawn after one whole fetch.
  if (it->second.downloadName.empty())
    it->second.touchedAt = session_.now();
  else
    resources.erase(it);
}

void SessionDispatch::expireResources(std::int64_t downloadMs, std::int64_t viewMs) {
  const std::int64_t t = session_.now();
  std::erase_if(session_.resources_, [&](const auto& entry) {
    const Resource& r = entry.second;
    // Owned files never expire; the others expire once their age reaches the limit for their kind.
    if (r.owned) return false;
    return t - r.touchedAt >= (r.downloadName.empty() ? viewMs : downloadMs);
  });
}

}  // namespace ui
