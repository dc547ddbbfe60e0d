// The editor's units.
