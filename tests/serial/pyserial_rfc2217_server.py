#!/usr/bin/python3
"""pyserial's RFC 2217 server, serial.rfc2217.PortManager (Debian's python3-serial), serving one
serial device on 127.0.0.1 for the engine's tests: a second network serial server that nobody
here wrote, beside ser2net.

    pyserial_rfc2217_server.py DEVICE LOG

It listens on a port the system picks, one client at a time, and writes to LOG (flushed line by
line) first "listening 127.0.0.1 PORT", then what the server did ("set baud rate: 57600",
"changed DTR to inactive", ...). It runs until it is ended (SIGTERM).

The device is a pseudo-terminal, which has no modem lines: DTR, RTS and Break that the server
sets are only written to the log, and CTS, DSR, RI and DCD read as low. A pseudo-terminal also
holds 8 data bits without parity whatever it is asked, and the kernel refuses a change that
leaves nothing else to change (EINVAL): the server then keeps the value it was given, as it
would for a device that took it. Everything else goes to the device as pyserial does it.
"""

import errno
import logging
import socket
import sys
import threading

import termios

import serial
import serial.rfc2217

NO_LINES = (errno.ENOTTY, errno.EINVAL)


class PtySerial(serial.Serial):
    """A serial port on a pseudo-terminal: the modem-line calls it refuses are taken as done."""

    def _reconfigure_port(self, force_update=False):
        try:
            super()._reconfigure_port(force_update)
        except termios.error as error:
            if error.args[0] != errno.EINVAL:
                raise

    def _update_dtr_state(self):
        try:
            super()._update_dtr_state()
        except OSError as error:
            if error.errno not in NO_LINES:
                raise

    def _update_rts_state(self):
        try:
            super()._update_rts_state()
        except OSError as error:
            if error.errno not in NO_LINES:
                raise

    def _update_break_state(self):
        try:
            super()._update_break_state()
        except OSError as error:
            if error.errno not in NO_LINES:
                raise

    def _line(self, name):
        try:
            return getattr(serial.Serial, name).fget(self)
        except OSError as error:
            if error.errno not in NO_LINES:
                raise
            return False

    cts = property(lambda self: self._line("cts"))
    dsr = property(lambda self: self._line("dsr"))
    ri = property(lambda self: self._line("ri"))
    cd = property(lambda self: self._line("cd"))


class Connection:
    """What PortManager writes to: the client's socket, shared with the device's reader."""

    def __init__(self, client):
        self.client = client
        self.lock = threading.Lock()

    def write(self, data):
        with self.lock:
            self.client.sendall(data)


def device_to_client(port, manager, connection, stop):
    while not stop.is_set():
        data = port.read(port.in_waiting or 1)  # up to the port's time-out
        try:
            if data:
                connection.write(b"".join(manager.escape(data)))
            manager.check_modem_lines()
        except OSError:
            break


def serve(port, client, log):
    client.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    connection = Connection(client)
    manager = serial.rfc2217.PortManager(port, connection, logger=log)
    stop = threading.Event()
    reader = threading.Thread(target=device_to_client, args=(port, manager, connection, stop))
    reader.start()
    try:
        while True:
            data = client.recv(65536)
            if not data:
                break
            port.write(b"".join(manager.filter(data)))
    except OSError:
        pass
    finally:
        stop.set()
        reader.join()
        client.close()


def main():
    device, log_path = sys.argv[1], sys.argv[2]
    handler = logging.FileHandler(log_path, mode="w")
    handler.setFormatter(logging.Formatter("%(message)s"))
    log = logging.getLogger("rfc2217")
    log.addHandler(handler)
    log.setLevel(logging.INFO)

    port = PtySerial(device, baudrate=9600, timeout=0.05)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    log.info("listening 127.0.0.1 %d", listener.getsockname()[1])
    while True:
        client, _ = listener.accept()
        serve(port, client, log)
        log.info("client gone")


if __name__ == "__main__":
    main()
