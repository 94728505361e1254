"""The scene generators of the game: one module for each group of levels, all built from the helpers of
kit.py and written through writer.py. scripts/scenes.py runs them all."""
