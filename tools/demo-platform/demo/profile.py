"""The profile's neighbours on the websocket API: the currencies, the FAQ, the personal manager's card and
the account's data-deletion status, from data/profile.json (tests may read it too); and the pushes of a
changed profile and of a changed currency. The profile itself is the account's (accounts.py).

Requests (wire name: answer name):
  get-currencies-list                currencies-list              {"currencies": [currency, ..]}
  get-currency                       currency                     body {"name"}: that currency; 4000 for an
                                                                  unknown name
  get-faq                            faq                          {"items": [section, ..]}
  chat.get-client-manager-contact-info  client-manager-contact-info  {"isSuccessful": true, "result": card}
  core.get-forget-user-status        forget-user-status           {"status", "created", "expires"}
A socket without an account gets status 4000 and {"message": why}.

POST /_demo/profile/changed     {"token": .., "changes": {..}}: merges the changes into the account's
                                profile and pushes them as "profile-changed" (microservice "core") to the
                                account's subscribed sockets; answers {"sockets": n}
POST /_demo/currencies/update   {"name": "EUR", ..members}: changes the currency and pushes it as
                                "currency-updated" to the sockets subscribed with that name; {"sockets": n}
POST /_demo/profile             {"reset": true}: the currencies back to the file's
"""

import copy
import json
import os

from aiohttp import web

from .answers import OK, member, refused, serve_for_accounts
from .wsapi import push_event

DATA = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "data", "profile.json")


class ProfileData:
    def __init__(self, path=DATA):
        with open(path, encoding="utf-8") as data:
            self.data = json.load(data)
        self.reset()

    def reset(self):
        self.currencies = copy.deepcopy(self.data["currencies"])

    def currency(self, name):
        return next((entry for entry in self.currencies if entry["name"] == name), None)


def _requests(data):
    def currencies_list(_account, _body):
        return OK, {"currencies": data.currencies}

    def currency(_account, body):
        name = member(body, "name", str)
        found = data.currency(name) if name else None
        return (OK, found) if found else refused("no currency %r" % name)

    def faq(_account, _body):
        return OK, {"items": data.data["faq"]}

    def manager(_account, _body):
        return OK, {"isSuccessful": True, "result": data.data["manager"]}

    def forget_status(account, _body):
        # An account with a deletion request (accounts.json "forget_user") answers its own state.
        return OK, account.get("forget_user") or data.data["forget_user_status"]

    return {
        "get-currencies-list": ("currencies-list", currencies_list),
        "get-currency": ("currency", currency),
        "get-faq": ("faq", faq),
        "chat.get-client-manager-contact-info": ("client-manager-contact-info", manager),
        "core.get-forget-user-status": ("forget-user-status", forget_status),
    }


def add_routes(app, state):
    data = ProfileData()
    serve_for_accounts(state, _requests(data))

    async def changed(request):
        wanted = await request.json()
        account = state.accounts.by_token(wanted.get("token"))
        changes = wanted.get("changes")
        if account is None or not isinstance(changes, dict):
            return web.json_response({"message": "token of an account and changes are needed"}, status=400)
        account["profile"].update(changes)
        sent = await push_event(state, "profile-changed", "core", changes, {}, account=account)
        return web.json_response({"sockets": sent})

    async def update_currency(request):
        wanted = await request.json()
        found = data.currency(wanted.get("name"))
        if found is None:
            return web.json_response({"message": "no such currency"}, status=400)
        found.update(wanted)
        sent = await push_event(state, "currency-updated", "", found, {"name": found["name"]})
        return web.json_response({"sockets": sent})

    async def control(request):
        if (await request.json()).get("reset"):
            data.reset()
        return web.json_response({"currencies": data.currencies})

    state.control_routes.append(("POST", "/_demo/profile/changed", changed))
    state.control_routes.append(("POST", "/_demo/currencies/update", update_currency))
    state.control_routes.append(("POST", "/_demo/profile", control))
