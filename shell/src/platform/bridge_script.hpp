#pragma once
// The page side of the native bridge, injected into the top frame before any page
// script. Every message carries a per-launch nonce that only this script knows,
// so frames of other origins inside the page cannot call native commands.
#include <string>
#include <string_view>

namespace lumaro {

inline constexpr std::string_view bridge_handler_name = "lumaro";

inline std::string bridge_script(std::string_view nonce) {
  std::string script = R"JS((() => {
  const handler = window.webkit.messageHandlers.lumaro;
  const post = handler.postMessage.bind(handler);
  const nonce = "@NONCE@";
  const bridge = Object.freeze({
    invoke(name, args, options) {
      let message;
      try {
        message = JSON.stringify({ nonce, name: String(name), args: args ?? {}, options: options ?? null });
      } catch (error) {
        return Promise.reject(new Error('arguments are not JSON: ' + error));
      }
      return post(message).then((answer) => JSON.parse(answer));
    },
  });
  Object.defineProperty(window, '__lumaroNative', { value: bridge, enumerable: false, configurable: false, writable: false });
})();
)JS";
  script.replace(script.find("@NONCE@"), 7, nonce);
  return script;
}

// Run in the page before the window goes: the page writes what it still holds
// (a draft save otherwise waits for quiet) and hands each write to `waitFor`.
inline constexpr std::string_view window_closing_script = R"JS(
  const writes = [];
  window.dispatchEvent(new CustomEvent('lumaro-window-closing', { detail: { waitFor: (work) => writes.push(work) } }));
  await Promise.allSettled(writes);
)JS";

}  // namespace lumaro
