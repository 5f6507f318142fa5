"""Fault switches: delay every answer, drop connections without an answer (all, or the next N requests),
refuse connections (the listening socket is closed meanwhile)."""

import asyncio

from aiohttp import web


class Faults:
    def __init__(self):
        self.delay_ms = 0
        self.drop = False
        self.drop_count = 0
        self.refuse = False
        # Only paths starting with this are affected; empty: every path.
        self.path_prefix = ""

    def applies_to(self, path):
        return not path.startswith("/_demo/") and path.startswith(self.path_prefix)

    def as_dict(self):
        return {"delay_ms": self.delay_ms, "drop": self.drop, "drop_count": self.drop_count, "refuse": self.refuse,
                "path_prefix": self.path_prefix}


class DroppedConnection(Exception):
    """Raised once the connection was cut, so that nothing is written to it."""


def middleware(faults):
    @web.middleware
    async def apply(request, handler):
        if faults.applies_to(request.path):
            if faults.delay_ms:
                await asyncio.sleep(faults.delay_ms / 1000)
            dropped = faults.drop or faults.drop_count > 0
            if faults.drop_count > 0:
                faults.drop_count -= 1
            if dropped:
                request.transport.abort()
                raise DroppedConnection()
        return await handler(request)

    return apply


def add_control_routes(app, state):
    async def read(_request):
        return web.json_response(state.faults.as_dict())

    async def change(request):
        wanted = await request.json()
        faults = state.faults
        faults.delay_ms = int(wanted.get("delay_ms", faults.delay_ms))
        faults.drop = bool(wanted.get("drop", faults.drop))
        faults.drop_count = int(wanted.get("drop_count", faults.drop_count))
        faults.path_prefix = str(wanted.get("path_prefix", faults.path_prefix))
        refuse = bool(wanted.get("refuse", faults.refuse))
        if refuse != faults.refuse:
            faults.refuse = refuse
            if refuse:
                # Connections kept alive from before are cut too: nothing gets through.
                await state.listener.close()
                for transport in list(state.transports):
                    transport.abort()
                state.transports.clear()
            else:
                await state.listener.open()
        return web.json_response(faults.as_dict())

    app.router.add_get("/_demo/faults", read)
    app.router.add_post("/_demo/faults", change)
