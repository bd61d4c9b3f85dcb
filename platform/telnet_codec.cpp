#include "platform/telnet_codec.h"

#include <algorithm>

namespace platform {

void TelnetDecoder::Feed(std::span<const std::uint8_t> chunk, TelnetReceiver& receiver) {
  const std::uint8_t* p = chunk.data();
  const std::uint8_t* const end = p + chunk.size();
  while (p != end) {
    switch (state_) {
      case State::Data: {
        const std::uint8_t* const iac = std::find(p, end, telnet::kIac);
        if (iac != p) receiver.OnData({p, iac});
        p = iac;
        if (p != end) {
          state_ = State::Iac;
          ++p;
        }
        break;
      }
      case State::Iac: {
        const std::uint8_t command = *p++;
        if (command == telnet::kIac) {
          receiver.OnData({p - 1, 1});  // the second IAC is the data byte
          state_ = State::Data;
        } else if (command >= telnet::kWill) {
          verb_ = command;
          state_ = State::Verb;
        } else if (command == telnet::kSb) {
          subLength_ = 0;
          subTooLong_ = false;
          state_ = State::Sub;
        } else {
          state_ = State::Data;  // NOP, GA, DM, a stray SE, ...: nothing for us
        }
        break;
      }
      case State::Verb:
        state_ = State::Data;
        receiver.OnNegotiation(static_cast<TelnetVerb>(verb_), *p++);
        break;
      case State::Sub: {
        const std::uint8_t* const iac = std::find(p, end, telnet::kIac);
        Collect(p, iac);
        p = iac;
        if (p != end) {
          state_ = State::SubIac;
          ++p;
        }
        break;
      }
      case State::SubIac: {
        const std::uint8_t command = *p;
        if (command == telnet::kIac) {
          Collect(p, p + 1);
          state_ = State::Sub;
          ++p;
        } else if (command == telnet::kSe) {
          state_ = State::Data;
          ++p;
          EndSubnegotiation(receiver);
        } else {
          // The SE was lost: the subnegotiation ends here, and this byte is read again as the
          // command after an IAC outside it.
          DropSubnegotiation();
          state_ = State::Iac;
        }
        break;
      }
    }
  }
}

void TelnetDecoder::Collect(const std::uint8_t* begin, const std::uint8_t* end) {
  const std::size_t count = static_cast<std::size_t>(end - begin);
  const std::size_t room = sizeof sub_ - subLength_;
  if (count > room) subTooLong_ = true;
  const std::size_t taken = std::min(count, room);
  std::copy(begin, begin + taken, sub_ + subLength_);
  subLength_ += taken;
}

void TelnetDecoder::EndSubnegotiation(TelnetReceiver& receiver) {
  if (subTooLong_ || subLength_ == 0) {
    DropSubnegotiation();
    return;
  }
  receiver.OnSubnegotiation(sub_[0], {sub_ + 1, subLength_ - 1});
}

void TelnetDecoder::DropSubnegotiation() {
  ++dropped_;
  subLength_ = 0;
  subTooLong_ = false;
}

void AppendTelnetData(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out) {
  const auto* p = data.data();
  const auto* const end = p + data.size();
  while (p != end) {
    const auto* const iac = std::find(p, end, telnet::kIac);
    out.insert(out.end(), p, iac);
    p = iac;
    if (p != end) {
      out.push_back(telnet::kIac);
      out.push_back(telnet::kIac);
      ++p;
    }
  }
}

void AppendTelnetNegotiation(TelnetVerb verb, std::uint8_t option, std::vector<std::uint8_t>& out) {
  out.push_back(telnet::kIac);
  out.push_back(static_cast<std::uint8_t>(verb));
  out.push_back(option);
}

void AppendTelnetSubnegotiation(std::uint8_t option, std::span<const std::uint8_t> payload,
                                std::vector<std::uint8_t>& out) {
  out.push_back(telnet::kIac);
  out.push_back(telnet::kSb);
  AppendTelnetData({&option, 1}, out);
  AppendTelnetData(payload, out);
  out.push_back(telnet::kIac);
  out.push_back(telnet::kSe);
}

}  // namespace platform
