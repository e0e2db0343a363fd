#pragma once
// The page side of the native bridge, in two halves injected into the top frame
// only, before any page script. The message handler lives in a script world of its
// own: page scripts and frames, which run in the default world, never see it. The
// world's half forwards the page's requests, adding a per-launch nonce that only it
// knows; the page's half keeps the public `__lumaroNative.invoke`. The halves share
// the document, so they talk through its events, with JSON text as the detail.
#include <string>
#include <string_view>

namespace lumaro {

inline constexpr std::string_view bridge_handler_name = "lumaro";
/// The script world that holds the message handler.
inline constexpr std::string_view bridge_world_name = "lumaro-bridge";

/// Runs in the bridge's world: the only script that can reach the handler.
inline std::string bridge_world_script(std::string_view nonce) {
  std::string script = R"JS((() => {
  const handler = window.webkit.messageHandlers.lumaro;
  const post = handler.postMessage.bind(handler);
  const nonce = "@NONCE@";
  const reply = (id, ok, value) =>
    document.dispatchEvent(new CustomEvent('lumaro-bridge-reply', { detail: JSON.stringify({ id, ok, value }) }));
  document.addEventListener('lumaro-bridge-request', (event) => {
    let request;
    try {
      request = JSON.parse(String(event.detail));
    } catch {
      return;
    }
    if (typeof request !== 'object' || request === null || typeof request.id !== 'number') return;
    let message;
    try {
      message = JSON.stringify({ nonce, name: String(request.name), args: request.args ?? {}, options: request.options ?? null });
    } catch (error) {
      reply(request.id, false, 'arguments are not JSON: ' + error);
      return;
    }
    post(message).then(
      (answer) => reply(request.id, true, answer),
      (error) => reply(request.id, false, error instanceof Error ? error.message : String(error)),
    );
  });
})();
)JS";
  script.replace(script.find("@NONCE@"), 7, nonce);
  return script;
}

/// Runs in the page's world: the bridge as the page uses it.
inline constexpr std::string_view bridge_page_script = R"JS((() => {
  const waiting = new Map();
  let next = 0;
  document.addEventListener('lumaro-bridge-reply', (event) => {
    let answer;
    try {
      answer = JSON.parse(String(event.detail));
    } catch {
      return;
    }
    const call = waiting.get(answer?.id);
    if (!call) return;
    waiting.delete(answer.id);
    if (!answer.ok) {
      call.reject(new Error(String(answer.value)));
      return;
    }
    try {
      call.resolve(JSON.parse(answer.value));
    } catch (error) {
      call.reject(error);
    }
  });
  const bridge = Object.freeze({
    invoke(name, args, options) {
      const id = ++next;
      let request;
      try {
        request = JSON.stringify({ id, name: String(name), args: args ?? {}, options: options ?? null });
      } catch (error) {
        return Promise.reject(new Error('arguments are not JSON: ' + error));
      }
      return new Promise((resolve, reject) => {
        waiting.set(id, { resolve, reject });
        document.dispatchEvent(new CustomEvent('lumaro-bridge-request', { detail: request }));
      });
    },
  });
  Object.defineProperty(window, '__lumaroNative', { value: bridge, enumerable: false, configurable: false, writable: false });
})();
)JS";

// Run in the page before the window goes: the page writes what it still holds
// (a draft save otherwise waits for quiet) and hands each write to `waitFor`.
inline constexpr std::string_view window_closing_script = R"JS(
  const writes = [];
  window.dispatchEvent(new CustomEvent('lumaro-window-closing', { detail: { waitFor: (work) => writes.push(work) } }));
  await Promise.allSettled(writes);
)JS";

}  // namespace lumaro
