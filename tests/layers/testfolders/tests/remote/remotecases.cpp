// Cases of the remote control.
