# Shorthands for developers; the scripts do the work.
.PHONY: run test lint format
run:
	scripts/run.sh
test:
	scripts/test.sh
lint:
	scripts/lint.sh
format:
	git ls-files -co --exclude-standard -- '*.cpp' '*.h' | xargs -r clang-format -i
