-- The example game: says hello from the entry script.
release_print("hello from mainEntry.lua")
