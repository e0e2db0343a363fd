# The project's entry points. README.md names `make run` and `make test`.
.PHONY: deps build build-ui build-shell build-server run serve serve-account test bench install uninstall

PREFIX ?= /usr/local

deps:
	@scripts/install-deps.sh

build-ui: deps
	@npx vite build --logLevel warn

# The desktop shell embeds the production UI build, so it builds after it.
build-shell: build-ui
	@cmake -S shell -B build/shell -DLUMARO_UI_DIR="$(CURDIR)/build/ui" -DLUMARO_AUTOMATION=OFF >/dev/null
	@cmake --build build/shell -j "$$(nproc)" --target lumaro

# The account and sync service.
build-server: deps
	@cmake -S server -B build/server >/dev/null
	@cmake --build build/server -j "$$(nproc)" --target lumaro-server

build: build-ui build-shell build-server

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): the desktop app needs one."; \
	  echo "Run \`make serve\` instead and open http://127.0.0.1:4173 in a browser."; \
	  exit 1; \
	fi
	@scripts/tools/start-account-service.sh
	@build/shell/lumaro

serve: build-ui
	@echo "Browser build on http://127.0.0.1:4173"
	@npx vite preview

# The account service with its embedded defaults: SQLite, codes on the console,
# on the origin of build-config.json.
serve-account: build-server
	@build/server/lumaro-server

test: build
	@scripts/test.sh

bench: build
	@scripts/bench.sh

# The binary, its desktop entry and icons under $(PREFIX) (DESTDIR honoured).
install: build-shell
	@PREFIX="$(PREFIX)" DESTDIR="$(DESTDIR)" scripts/install-desktop.sh install

uninstall:
	@PREFIX="$(PREFIX)" DESTDIR="$(DESTDIR)" scripts/install-desktop.sh uninstall
