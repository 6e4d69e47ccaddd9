// Intentionally empty: a subsystem folder without sources yet still yields a library.
