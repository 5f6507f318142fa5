"""Puts the modules together: the HTTPS/WSS site with its listener (closed while connections are refused)
and the plain HTTP control site."""

import asyncio
import logging
import os
import ssl

from aiohttp import web

from . import (accountapi, accounts, actives, auth, caching, candles, configuration, cookies, faults, features,
               images, profile, redirects, requestlog, slow, startup, tls, uploads, usersettings, websocket, wsapi)

# The modules serving the platform's answers, in the order their routes are added. A new concern is a new
# module with an add_routes(app, state) here.
CONTENT_MODULES = (configuration, accountapi, accounts, profile, auth, actives, startup, candles, cookies, caching,
                   features, images, redirects, slow, uploads, usersettings, websocket, wsapi)
HOST = "127.0.0.1"


class State:
    """What the modules share."""

    def __init__(self, log_path, seed):
        self.log = requestlog.RequestLog(log_path)
        self.accounts = accounts.Accounts()
        # The websocket API's requests whose answers a module computes: wire name -> (answer name,
        # function(account or None, request body) -> (status, answer body)).
        self.requests = {}
        self.seed = seed
        self.faults = faults.Faults()
        self.sockets = set()
        # The transports of the platform's connections, so that refusing can cut them.
        self.transports = set()
        self.cache_versions = {}
        # Set by the modules of the same names.
        self.wsapi = None
        self.features = None
        self.control_routes = []
        self.listener = None
        # The authorisation server's state (auth.py).
        self.auth = None
        # The start-up endpoints' state (startup.py).
        self.startup = None


class Listener:
    """The HTTPS/WSS listening socket, which can be closed and opened again on the same port."""

    def __init__(self, runner, context, port):
        self.runner = runner
        self.context = context
        self.port = port
        self.server = None

    async def open(self):
        if self.server:
            return
        loop = asyncio.get_running_loop()
        self.server = await loop.create_server(self.runner.server, HOST, self.port, ssl=self.context,
                                               reuse_address=True)
        self.port = self.server.sockets[0].getsockname()[1]

    async def close(self):
        if self.server:
            self.server.close()
            await self.server.wait_closed()
            self.server = None


def _quiet_dropped_connections():
    class Filter(logging.Filter):
        def filter(self, record):
            return not (record.exc_info and isinstance(record.exc_info[1], faults.DroppedConnection))

    logging.getLogger("aiohttp.server").addFilter(Filter())


async def serve(args, stop):
    logging.basicConfig(level=logging.WARNING)
    _quiet_dropped_connections()
    state = State(args.log_file, args.seed)
    app = web.Application(middlewares=[requestlog.middleware(state.log, state.transports), faults.middleware(state.faults)])
    for module in CONTENT_MODULES:
        module.add_routes(app, state)

    control = web.Application()
    for target in (app, control):
        requestlog.add_control_routes(target, state)
        faults.add_control_routes(target, state)
        for method, path, handler in state.control_routes:
            target.router.add_route(method, path, handler)

    cert, key = tls.ensure_server_certificate(args.tls_dir)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)

    runner = web.AppRunner(app, handle_signals=False, access_log=None)
    await runner.setup()
    state.listener = Listener(runner, context, args.port)
    await state.listener.open()

    control_runner = web.AppRunner(control, handle_signals=False, access_log=None)
    await control_runner.setup()
    control_site = web.TCPSite(control_runner, HOST, args.control_port)
    await control_site.start()
    control_port = control_site._server.sockets[0].getsockname()[1]  # noqa: SLF001

    ca = os.path.join(os.path.abspath(args.tls_dir), tls.CA_CERT)
    print("demo-platform https://%s:%d control http://%s:%d ca %s"
          % (HOST, state.listener.port, HOST, control_port, ca), flush=True)
    if args.port_file:
        temporary = args.port_file + ".tmp"
        with open(temporary, "w", encoding="utf-8") as out:
            out.write("%d %d\n" % (state.listener.port, control_port))
        os.replace(temporary, args.port_file)

    await stop
    for socket in list(state.sockets):
        await socket.close()
    await state.listener.close()
    await control_runner.cleanup()
    await runner.cleanup()
