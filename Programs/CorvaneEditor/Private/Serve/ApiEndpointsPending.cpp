// Stands in for the endpoint table until it lands: every endpoint path answers 404. Delete this file when ApiEndpoints.cpp arrives.
#include "Serve/ApiCall.h"
FApiReply FApiReply::Json(const nlohmann::json& Value, int Status) { return {Status, "application/json", Value.dump()}; }
FApiReply FApiReply::Error(int Status, std::string_view Message) { return Json({{"error", Message}}, Status); }
std::variant<FApiCall, FApiReply> DecodeApiRequest(std::string_view, std::string_view, const FApiQuery&, std::string_view) { return FApiReply::Error(404, "stub"); }
bool RunsDuringDialog(const FApiCall&) { return false; }
EApiThread GetApiThread(const FApiCall&) { return EApiThread::GameThread; }
FApiReply RunApiCall(const FApiCall&) { return FApiReply::Error(500, "stub"); }
