# The project's entry points. README.md names `make run` and `make test`.
.PHONY: deps build build-ui run serve test bench

deps:
	@scripts/install-deps.sh

build-ui: deps
	@npx vite build --logLevel warn

build: build-ui

# Until the desktop shell exists, `make run` opens the browser build.
run: build
	@echo "Browser build on http://127.0.0.1:4173"
	@npx vite preview

serve: build-ui
	@echo "Browser build on http://127.0.0.1:4173"
	@npx vite preview

test: build
	@scripts/test.sh

bench: build
	@scripts/bench.sh
