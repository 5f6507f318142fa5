"""The platform's assets ("actives") and their instruments, from data/actives.json (tests may read it too).

Every asset has a ticker, a precision, a kind (forex, crypto, stock, commodity, index), a named weekly
schedule (UTC hours), the option lists it belongs to (binary, turbo, blitz) and the instrument types it
is traded as. Schedules are laid out from the day before today to a week ahead, in whole seconds.

Requests of the websocket API (wire name: answer name):
  get-initialization-data   initialization-data  {"is_buyback": 1, "binary"|"turbo"|"blitz": {"actives":
                                                  {id: asset}}, "groups": {id: key}}; an asset whose
                                                  precision is 6 goes without one, as the platform sends it
  get-instruments           instruments          body {"type": "cfd"|"forex"|"crypto"}: {"type",
                                                  "instruments": [item]}
  get-underlying-list       underlying-list      body {"type": "digital-option"|"fx-option"}: {"type",
                                                  "underlying": [item]}; body {"type": "marginal-forex"|
                                                  "marginal-cfd"|"marginal-crypto"}: {"items": [item]}
  exchange-adapter.get-underlying-list
                            underlying-list      {"items": [item]} of the exchange options
  get-active-expirations    active-expirations   body {"instrument_type", "active_id"}: {"instrument_type",
                                                  "active_id", "items": [{"expiration", "deadtime"}]}
A body of another shape, or a type the platform does not trade, gets status 4000 and {"message": why}.

GET  /v1/brand/icons        {id: {"image", "image_prefix"}} of every asset (HTTPS)
GET  /_demo/actives         the data set as the file holds it
POST /_demo/actives/push    {"name": "active-schedule"|"active-expirations"|"instruments-changed",
                             "instrument_type": "turbo-option", "active_ids": [..]} pushes that event to every
                            API socket; {"sockets": n}
"""

import json
import os
import time

from aiohttp import web

from .answers import OK, is_int, member, refused

DATA = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "data", "actives.json")
DAY = 86400
OPTION_LISTS = ("binary", "turbo", "blitz")
INSTRUMENT_LISTS = ("cfd", "forex", "crypto")
UNDERLYING_LISTS = ("digital-option", "fx-option")
MARGIN_LISTS = ("marginal-forex", "marginal-cfd", "marginal-crypto")
# The wire names of the option types, with and without "-option".
OPTION_TYPES = {"binary": "binary", "binary-option": "binary", "turbo": "turbo", "turbo-option": "turbo",
                "blitz": "blitz", "blitz-option": "blitz"}


def _seconds(clock):
    hours, minutes = clock.split(":")
    return int(hours) * 3600 + int(minutes) * 60


class Actives:
    def __init__(self, path=DATA, now=None):
        with open(path, encoding="utf-8") as data:
            self.data = json.load(data)
        self.now = now
        self.by_id = {asset["id"]: asset for asset in self.data["assets"]}

    def _now(self):
        return int(self.now if self.now is not None else time.time())

    def schedule(self, asset):
        """The asset's trading intervals, (open, close) in seconds, from yesterday to a week ahead."""
        rule = self.data["schedules"][asset["schedule"]]
        today = self._now() // DAY * DAY
        intervals = []
        for day in range(-1, 8):
            start = today + day * DAY
            # 1970-01-01 was a Thursday: weekday 0 is Monday.
            if (start // DAY + 3) % 7 in rule["days"]:
                intervals.append((start + _seconds(rule["open"]), start + _seconds(rule["close"])))
        return intervals

    def group(self, asset):
        return 6 if "-OTC" in asset["ticker"] else self.data["kind_groups"][asset["kind"]]

    def _option_asset(self, asset, list_name):
        option = self.data["options"][list_name]
        now = self._now()
        entry = {
            "name": asset["name"], "ticker": asset["ticker"], "active_type": asset["kind"],
            "group_id": self.group(asset), "image": asset["image"], "is_buyback": 1,
            "deadtime": option["deadtime"], "buyback_deadtime": option["buyback_deadtime"],
            "is_suspended": False, "schedule": [list(interval) for interval in self.schedule(asset)],
            "option": {"profit": {"commission": option["commission"],
                                  "commission_vip_diff": option["commission_vip_diff"]},
                       "exp_time": option["exp_time"], "count": option["count"],
                       "expiration_times": [option["exp_time"] * n for n in range(1, option["count"] + 1)],
                       "start_time": now - now % DAY,
                       "special": {str(now - now % DAY + 21 * 3600): {"title": "front.End of day"}}},
        }
        if asset["precision"] != 6:
            entry["precision"] = asset["precision"]
        return entry

    def initialization_data(self):
        lists = {name: {"actives": {str(asset["id"]): self._option_asset(asset, name)
                                    for asset in self.data["assets"] if name in asset["options"]}}
                 for name in OPTION_LISTS}
        return {"is_buyback": 1, **lists, "groups": dict(self.data["groups"])}

    def traded_as(self, kind):
        return [asset for asset in self.data["assets"] if kind in asset["instruments"]]

    def expirations(self, asset):
        now = self._now()
        first = now - now % 300 + 300
        return [{"expiration": first + n * 300, "deadtime": 30} for n in range(4)]

    def _common(self, asset):
        item = {"active_id": asset["id"], "ticker": asset["ticker"], "localization_key": asset["name"],
                "image": asset["image"], "active_group_id": self.group(asset), "precision": asset["precision"],
                "currency_left_side": asset.get("currency_left_side", ""),
                "currency_right_side": asset.get("currency_right_side", ""), "is_suspended": False}
        if "tags" in asset:
            item["tags"] = asset["tags"]
        return item

    def _open_close(self, asset):
        return [{"open": start, "close": end} for start, end in self.schedule(asset)]

    def instruments(self, kind):
        items = []
        for asset in self.traded_as(kind):
            item = self._common(asset)
            item.update({"active_type": asset.get("category", asset["kind"].capitalize()),
                         "underlying": asset["ticker"], "schedule": self._open_close(asset)})
            if kind == "cfd" and asset["kind"] == "stock":
                item["expirations"] = self.expirations(asset)
            items.append(item)
        return {"type": kind, "instruments": items}

    def underlying(self, kind):
        items = []
        for asset in self.traded_as(kind):
            item = self._common(asset)
            item.update({"active_type": asset["kind"], "underlying": asset["ticker"],
                         "schedule": self._open_close(asset)})
            items.append(item)
        return {"type": kind, "underlying": items}

    def margin_items(self, kind):
        items = []
        for asset in self.traded_as(kind):
            item = self._common(asset)
            qty = asset.get("qty", {})
            item.update({"active_type": kind, "category": asset.get("category", asset["kind"].capitalize()),
                         "regulation_mode": 1, "min_qty": qty.get("min_qty", ""), "qty_step": qty.get("qty_step", ""),
                         "type_qty": qty.get("type_qty", ""), "qty_presets": ["1", "5", "10"],
                         "schedule": self._open_close(asset)})
            items.append(item)
        return {"items": items}

    def exchange_items(self):
        items = []
        for asset in self.traded_as("exchange-option"):
            item = self._common(asset)
            item.update({"active_type": asset["kind"],
                         "schedule": [{"from": start, "to": end} for start, end in self.schedule(asset)]})
            item.pop("tags", None)
            items.append(item)
        return {"items": items}

    def schedule_push(self, list_type, ids):
        return {"instrument_type": list_type,
                "items": [{"active_id": i, "schedule": [{"from": start, "to": end}
                                                        for start, end in self.schedule(self.by_id[i])]}
                          for i in ids if i in self.by_id]}

    def brand_icons(self):
        return {str(asset["id"]): {"image": asset["image"].lstrip("/"), "image_prefix": "brand"}
                for asset in self.data["assets"]}


def _requests(actives):
    def initialization_data(_account, _body):
        return OK, actives.initialization_data()

    def instruments(_account, body):
        kind = member(body, "type", str)
        if kind not in INSTRUMENT_LISTS:
            return refused("type is none of %s" % ", ".join(INSTRUMENT_LISTS))
        return OK, actives.instruments(kind)

    def underlying_list(_account, body):
        kind = member(body, "type", str)
        if kind in UNDERLYING_LISTS:
            return OK, actives.underlying(kind)
        if kind in MARGIN_LISTS:
            return OK, actives.margin_items(kind)
        return refused("type is none of %s" % ", ".join(UNDERLYING_LISTS + MARGIN_LISTS))

    def exchange_list(_account, _body):
        return OK, actives.exchange_items()

    def active_expirations(_account, body):
        list_type = member(body, "instrument_type", str)
        active_id = body.get("active_id") if isinstance(body, dict) else None
        if not list_type or not is_int(active_id) or active_id not in actives.by_id:
            return refused("instrument_type and a known active_id are needed")
        return OK, {"instrument_type": list_type, "active_id": active_id,
                    "items": actives.expirations(actives.by_id[active_id])}

    return {
        "get-initialization-data": ("initialization-data", initialization_data),
        "get-instruments": ("instruments", instruments),
        "get-underlying-list": ("underlying-list", underlying_list),
        "exchange-adapter.get-underlying-list": ("underlying-list", exchange_list),
        "get-active-expirations": ("active-expirations", active_expirations),
    }


def add_routes(app, state):
    actives = Actives()
    state.requests.update(_requests(actives))

    async def icons(_request):
        return web.json_response(actives.brand_icons())

    async def data(_request):
        return web.json_response(actives.data)

    async def push(request):
        wanted = await request.json()
        name = wanted.get("name")
        list_type = str(wanted.get("instrument_type", "turbo-option"))
        ids = [i for i in wanted.get("active_ids", []) if is_int(i)]
        if name == "active-schedule":
            msg = actives.schedule_push(list_type, ids)
        elif name == "active-expirations" and ids and ids[0] in actives.by_id:
            msg = {"instrument_type": list_type, "active_id": ids[0],
                   "items": actives.expirations(actives.by_id[ids[0]])}
        elif name == "instruments-changed" and list_type in INSTRUMENT_LISTS:
            changed = actives.instruments(list_type)
            changed["instruments"] = [item for item in changed["instruments"] if item["active_id"] in ids]
            msg = changed
        else:
            raise web.HTTPBadRequest(text="no such push")
        connections = list(state.wsapi.connections)
        for connection in connections:
            await connection.send(state, {"name": name, "msg": msg, "status": OK})
        return web.json_response({"sockets": len(connections)})

    app.router.add_get("/v1/brand/icons", icons)
    state.control_routes.append(("GET", "/_demo/actives", data))
    state.control_routes.append(("POST", "/_demo/actives/push", push))
