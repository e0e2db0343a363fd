# The project's entry points. README.md names `make run` and `make test`.
.PHONY: deps build build-ui build-shell run serve test bench install uninstall

PREFIX ?= /usr/local

deps:
	@scripts/install-deps.sh

build-ui: deps
	@npx vite build --logLevel warn

# The desktop shell embeds the production UI build, so it builds after it.
build-shell: build-ui
	@cmake -S shell -B build/shell -DLUMARO_UI_DIR="$(CURDIR)/build/ui" -DLUMARO_AUTOMATION=OFF >/dev/null
	@cmake --build build/shell -j "$$(nproc)" --target lumaro

build: build-ui build-shell

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): the desktop app needs one."; \
	  echo "Run \`make serve\` instead and open http://127.0.0.1:4173 in a browser."; \
	  exit 1; \
	fi
	@build/shell/lumaro

serve: build-ui
	@echo "Browser build on http://127.0.0.1:4173"
	@npx vite preview

test: build
	@scripts/test.sh

bench: build
	@scripts/bench.sh

# The binary, its desktop entry and icons under $(PREFIX) (DESTDIR honoured).
install: build-shell
	@PREFIX="$(PREFIX)" DESTDIR="$(DESTDIR)" scripts/install-desktop.sh install

uninstall:
	@PREFIX="$(PREFIX)" DESTDIR="$(DESTDIR)" scripts/install-desktop.sh uninstall
